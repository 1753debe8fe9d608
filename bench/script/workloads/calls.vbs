' Procedure calls: a recursive Function and a Sub with a ByRef argument.
Function Fib(n)
  If n < 2 Then
    Fib = n
  Else
    Fib = Fib(n - 1) + Fib(n - 2)
  End If
End Function

Sub Bump(ByRef counter, ByVal amount)
  counter = counter + amount
End Sub

Dim total, i
total = 0
For i = 1 To 300000
  Bump total, i Mod 3
Next
WScript.Echo Fib(27), total
