Dim x, s
x = 1 + 2
WScript.Echo "hello", x, 3.5, True, Empty
s = ""
For i = 1 To 5
  s = s & i
Next
WScript.Echo s
Function Fact(n)
  If n <= 1 Then Fact = 1 Else Fact = n * Fact(n - 1)
End Function
WScript.Echo Fact(10), Fact(20)
Sub Inc(a)
  a = a + 1
End Sub
y = 5
Inc y
WScript.Echo y
Inc (y)
WScript.Echo y
Call Inc(y)
WScript.Echo y
Dim arr(3)
arr(0) = "a": arr(3) = "d"
Inc arr(1)
WScript.Echo arr(0), arr(1), arr(3)
Class Pt
  Public X, Y
  Private Sub Class_Initialize
    X = 10
  End Sub
  Public Default Property Get Sum
    Sum = X + Y
  End Property
  Property Let Both(v)
    X = v: Y = v
  End Property
End Class
Set p = New Pt
p.Y = 5
WScript.Echo p.X, p.Y, p.Sum, p
p.Both = 7
WScript.Echo p
Select Case 3
  Case 1, 2: WScript.Echo "no"
  Case 3: WScript.Echo "three"
  Case Else: WScript.Echo "else"
End Select
On Error Resume Next
z = 1 / 0
WScript.Echo Err.Number, Err.Description
On Error GoTo 0
WScript.Echo -3^2, 2^3^2, 4.6 \ 1.5, &hFFFF, &hFFFF&, 32767 + 1, TypeName(32767+1)
Do While k < 3
  k = k + 1
Loop
WScript.Echo k
With p
  .X = 100
  WScript.Echo .X
End With
