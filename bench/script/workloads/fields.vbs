' Fields cut out of a delimited text the way engine scripts read a list: InStr for the
' delimiters, Mid for the field, Trim, the fields joined again with &.
Dim s, i, p, q, n, out, total, r
s = ""
For i = 1 To 300
  s = s & "name" & i & ", value " & (i * 7) & " ;" & vbCrLf
Next
total = 0
For r = 1 To 1600
  out = ""
  p = 1
  Do
    q = InStr(p, s, ",")
    If q = 0 Then Exit Do
    n = InStr(q, s, ";")
    out = out & Trim(Mid(s, q + 1, n - q - 1)) & "|"
    p = n + 1
  Loop
  total = (total + Len(out) + Len(LCase(Left(out, 50))) + Len(Right(out, 7))) Mod 1000003
Next
WScript.Echo total
