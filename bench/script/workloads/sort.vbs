' Array sorting: a recursive quicksort over 100 000 pseudo-random Longs.
Sub QuickSort(arr, lo, hi)
  Dim i, j, p, t
  i = lo
  j = hi
  p = arr((lo + hi) \ 2)
  Do While i <= j
    Do While arr(i) < p
      i = i + 1
    Loop
    Do While arr(j) > p
      j = j - 1
    Loop
    If i <= j Then
      t = arr(i)
      arr(i) = arr(j)
      arr(j) = t
      i = i + 1
      j = j - 1
    End If
  Loop
  If lo < j Then QuickSort arr, lo, j
  If i < hi Then QuickSort arr, i, hi
End Sub

Dim a(), n, i, seed, bad
n = 100000
ReDim a(n - 1)
seed = 12345
For i = 0 To n - 1
  seed = (seed * 1103 + 12345) Mod 1048576
  a(i) = seed
Next
QuickSort a, 0, n - 1
bad = 0
For i = 1 To n - 1
  If a(i - 1) > a(i) Then bad = bad + 1
Next
WScript.Echo a(0), a(n \ 2), a(n - 1), bad
