' Found by the program fuzzer (seed 38, reduced) as a leak: a Class_Terminate assigned
' the variable whose clearing had released its object, and the clearing then overwrote
' that assignment, losing the new array.
Dim g, h
Class T
 Private Sub Class_Terminate
  ReDim g(2)
  Set h = Me
  WScript.Echo "bye", TypeName(g)
 End Sub
End Class
Set g = New T
Set g = Nothing
WScript.Echo TypeName(g), UBound(g)
Set h = Nothing
Set g = New T
WScript.Echo "end"
