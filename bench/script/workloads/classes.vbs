' Class method calls: a Sub, a Function, a Property Get and a Property Let on one
' instance, and a method of a second instance that calls the first.
Class Counter
  Private count_, step_

  Private Sub Class_Initialize()
    count_ = 0
    step_ = 1
  End Sub

  Public Property Get Count()
    Count = count_
  End Property

  Public Property Let StepBy(v)
    step_ = v
  End Property

  Public Sub Add(n)
    count_ = count_ + n * step_
  End Sub

  Public Function Scaled(k)
    Scaled = count_ * k Mod 1000
  End Function
End Class

Class Tally
  Private sum_

  Public Function Take(c, n)
    c.Add n
    sum_ = (sum_ + c.Scaled(3) + c.Count) Mod 1000003
    Take = sum_
  End Function
End Class

Dim c, t, i, total
Set c = New Counter
Set t = New Tally
c.StepBy = 2
For i = 1 To 800000
  total = t.Take(c, i Mod 7)
Next
WScript.Echo c.Count, total
