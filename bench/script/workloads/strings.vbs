' String building: appending in a loop, then Len, InStr, Replace, Split, Mid, UCase.
Dim i, t, n, parts
t = ""
For i = 1 To 200000
  t = t & "item" & i & ";"
Next
n = 0
For i = 1 To 200000
  n = n + Len(Mid(t, i, 5)) + InStr(i, t, ";i")
  n = n Mod 1000003
Next
parts = Split(t, ";")
WScript.Echo Len(t), Len(Replace(t, "item", "x")), UBound(parts), Len(UCase(t)), n
