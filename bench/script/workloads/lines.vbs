' A result page split into lines on CRLF, each line trimmed, searched without regard to
' case, rewritten with Replace, split into words and upper-cased; the lines joined again.
Dim page, i, lines, j, total, r, t, parts
page = ""
For i = 1 To 150
  page = page & "  <div class=""item""><b>Title " & i & "</b> <i>text</i> more words here  " & vbCrLf
Next
total = 0
For r = 1 To 600
  lines = Split(page, vbCrLf)
  For j = 0 To UBound(lines)
    t = Trim(lines(j))
    If InStr(1, t, "<B>", vbTextCompare) > 0 Then total = total + 1
    t = Replace(Replace(t, "<b>", "["), "</b>", "]")
    parts = Split(t, " ")
    If UBound(parts) >= 0 Then total = total + UBound(parts) + Len(parts(0))
    lines(j) = UCase(t)
  Next
  total = (total + Len(Join(lines, vbLf))) Mod 1000003
Next
WScript.Echo total
