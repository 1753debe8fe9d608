' Recursion with several arguments: Takeuchi's function (three) and the towers of
' Hanoi counted move by move (four).
Function Tak(x, y, z)
  If y < x Then
    Tak = Tak(Tak(x - 1, y, z), Tak(y - 1, z, x), Tak(z - 1, x, y))
  Else
    Tak = z
  End If
End Function

Function Hanoi(n, from, target, via)
  If n = 0 Then
    Hanoi = 0
  Else
    Hanoi = Hanoi(n - 1, from, via, target) + 1 + Hanoi(n - 1, via, target, from)
  End If
End Function

WScript.Echo Tak(24, 16, 8), Hanoi(19, 1, 3, 2)
