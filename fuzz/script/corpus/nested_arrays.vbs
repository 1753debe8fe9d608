a = Array()
For i = 1 To 200000
  a = Array(a)
Next
WScript.Echo "built"
a = Empty
WScript.Echo "freed"
