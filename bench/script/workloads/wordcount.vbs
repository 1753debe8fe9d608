' Counting the words of a text with a dictionary (Exists, d(w) = d(w) + 1, Add, Remove),
' then the counts read back through Keys and Items.
Dim text, words, d, w, r, total, k, v
text = "the quick brown fox jumps over the lazy dog and the cat sat on the mat while a bird sang in the tree near the house by the river"
words = Split(text, " ")
Set d = CreateObject("Scripting.Dictionary")
For r = 1 To 20000
  For Each w In words
    If d.Exists(w) Then
      d(w) = d(w) + 1
    Else
      d.Add w, 1
    End If
  Next
  w = "r" & (r Mod 500)
  If d.Exists(w) Then d.Remove w Else d(w) = r
Next
total = 0
For Each k In d.Keys
  total = total + d(k) * Len(k)
Next
For Each v In d.Items
  total = total + v
Next
WScript.Echo d.Count, total
