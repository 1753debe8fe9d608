Class Node
  Public Nx
End Class
Set head = Nothing
For i = 1 To 200000
  Set n = New Node
  Set n.Nx = head
  Set head = n
Next
Set n = Nothing
WScript.Echo "built"
Set head = Nothing
WScript.Echo "freed"
