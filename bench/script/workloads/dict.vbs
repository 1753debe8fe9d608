' Dictionary access: writes through the default member, Exists, reads, Count.
Dim d, i, total
Set d = CreateObject("Scripting.Dictionary")
For i = 1 To 200000
  d("k" & (i Mod 5000)) = i
Next
total = 0
For i = 1 To 200000
  If d.Exists("k" & (i Mod 7000)) Then total = (total + d("k" & (i Mod 5000))) Mod 1000003
Next
WScript.Echo d.Count, total
