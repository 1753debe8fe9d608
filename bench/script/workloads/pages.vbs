' Page text as engine scripts handle result pages: a page of about 20 KB built with &,
' every link cut out with InStr and Mid, the lines split, rewritten with Replace and joined.
Dim page, i, j, r, lines, p, q, total
page = ""
For i = 1 To 200
  page = page & "<li class=""r""><a href=""http://example.org/p" & i & """>Result " & i & "</a><span>summary text " & i & "</span></li>" & vbLf
Next
total = 0
For r = 1 To 2000
  p = InStr(page, "href=""")
  Do While p > 0
    q = InStr(p + 6, page, """")
    total = total + Len(Mid(page, p + 6, q - p - 6))
    p = InStr(q, page, "href=""")
  Loop
  lines = Split(page, vbLf)
  For j = 0 To UBound(lines)
    lines(j) = Replace(lines(j), "span", "em")
  Next
  total = (total + Len(Join(lines, vbLf))) Mod 1000003
Next
WScript.Echo Len(page), total
