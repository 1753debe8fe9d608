' semantics checks
WScript.Echo 0 = Null, Null Or True, False Imp Null, Null & "x", IsNull(Null + 1)
WScript.Echo Empty = "", Empty = 0, "true" <> True, False + 6 + True
WScript.Echo CInt(0.5), CInt(1.5), CInt(2.5)
If "0" Then WScript.Echo "bad" Else WScript.Echo "zero-false"
If "-1" Then WScript.Echo "t1"
If "TRUE" Then WScript.Echo "t2"
x = Array(1, 2, 3)
y = x
x(1) = 20
WScript.Echo y(1), x(1)
ReDim a(2, 3)
a(1, 2) = "q"
ReDim Preserve a(2, 5)
WScript.Echo a(1, 2), UBound(a, 2)
On Error Resume Next
ReDim Preserve a(3, 5)
WScript.Echo "redim:", Err.Number
Err.Clear
Dim fa(2)
ReDim fa(3)
WScript.Echo "fixed:", Err.Number
On Error GoTo 0
Function F1()
  On Error Resume Next
  Err.Raise 5
  F1 = Err.Number
End Function
WScript.Echo F1(), Err.Number
Sub ThrowIt
  Err.Raise 9
End Sub
On Error Resume Next
ThrowIt
WScript.Echo "caught", Err.Number
On Error GoTo 0
n = 3
For i = 1 To n
  n = 10
  c = c + 1
Next
WScript.Echo c
For i = 10 To 1 Step -3: WScript.Echo i: Next
Sub Outer(v)
  Inner v
End Sub
Sub Inner(w)
  w = w & "!"
End Sub
s = "hi": Outer s: WScript.Echo s
Set d = CreateObject("Scripting.Dictionary")
d("a") = 1
d("a") = d("a") + 1
d.Add "b", 2
WScript.Echo d("a"), d.Count, d.Exists("b")
For Each k In d.Keys
  WScript.Echo k, d(k)
Next
For Each v In Array(3, 4)
  WScript.Echo v
Next
WScript.Echo 1 = 1.0, "a" < "b", 10 < 9, "10" < "9"
Execute "WScript.Echo ""exec"""
WScript.Echo Eval("1+2*3")
x = 5
ExecuteGlobal "Dim gz : gz = 7"
WScript.Echo gz
Const PI2 = 6.28
WScript.Echo PI2, vbCrLf = Chr(13) & Chr(10)
WScript.Echo 1e15, 1e14, 0.00001, 1/3, CSng(1)/3
