' Page scan: a 100 KB result page built once, then scanned 100 times the way engine
' scripts pick hits out of a page, with GetTokenData and RemoveTags.
Dim page, i, row, pass, url, title, desc, n, total, first
page = "<html><body><ul>" & vbCrLf
i = 0
Do While Len(page) < 102400
  i = i + 1
  row = "<li class=""g""><a href=""http://site" & i & ".example/page?id=" & i & """>Result <b>title</b> " & i & "</a>" & vbCrLf
  row = row & "<div class=""s"">Some <b>description</b> text for hit " & i & " &amp; more words" & vbTab & "here.</div></li>" & vbCrLf
  page = page & row
Loop
page = page & "</ul></body></html>"

n = 0
total = 0
For pass = 1 To 100
  first = True
  Do
    If first Then
      url = GetTokenData(page, "<a href=""", """")
      first = False
    Else
      url = GetTokenData(page, "<a href=""", """", False)
    End If
    If url = "" Then Exit Do
    title = RemoveTags(GetTokenData(page, ">", "</a>", False))
    desc = RemoveTags(GetTokenData(page, "<div class=""s"">", "</div>", False))
    n = n + 1
    total = (total + Len(url) + Len(title) + Len(desc)) Mod 1000003
  Loop
Next
WScript.Echo Len(page), n, total
