' Arithmetic loop: integer Mod and \, floating multiply-add, comparisons.
Dim i, s, x
s = 0
x = 0.5
For i = 1 To 3000000
  s = (s + (i Mod 7) * 3 + (i \ 5)) Mod 1000003
  x = x * 0.999 + 1
  If x > 2000 Then x = 0
Next
WScript.Echo s, Int(x)
