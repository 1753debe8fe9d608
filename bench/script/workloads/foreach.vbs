' For Each over an array, a dictionary's keys and its Items.
Dim a(9999), d, i, r, k, v, total
For i = 0 To 9999
  a(i) = i Mod 97
Next
Set d = CreateObject("Scripting.Dictionary")
For i = 1 To 2000
  d("k" & i) = i
Next
total = 0
For r = 1 To 1000
  For Each v In a
    total = total + v
  Next
  For Each k In d
    total = total + d(k)
  Next
  For Each v In d.Items
    total = total - v \ 2
  Next
Next
WScript.Echo d.Count, total
