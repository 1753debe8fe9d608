' Select Case dispatch: on a number (single values, lists, Case Else) and on words.
Dim words, i, n, total
words = Split("select from where order by limit and or not", " ")
total = 0
n = 0
For i = 1 To 800000
  Select Case i Mod 8
    Case 0
      total = total + 1
    Case 1, 2
      total = total + 3
    Case 3
      total = total - 2
    Case 4
      total = (total * 2) Mod 1000003
    Case Else
      total = total + i Mod 5
  End Select
  Select Case words(i Mod 9)
    Case "select", "from"
      n = n + 1
    Case "where"
      n = n + 2
    Case "order", "by"
      n = n + 3
    Case Else
      n = n + 4
  End Select
Next
WScript.Echo total, n
