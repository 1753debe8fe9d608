-- Array sorting: a recursive quicksort over 100 000 pseudo-random integers.

local function quick_sort(arr, lo, hi)
  local i, j = lo, hi
  local p = arr[(lo + hi) // 2]
  while i <= j do
    while arr[i] < p do i = i + 1 end
    while arr[j] > p do j = j - 1 end
    if i <= j then
      arr[i], arr[j] = arr[j], arr[i]
      i = i + 1
      j = j - 1
    end
  end
  if lo < j then quick_sort(arr, lo, j) end
  if i < hi then quick_sort(arr, i, hi) end
end

local function main()
  local n = 100000
  local a = {}
  local seed = 12345
  for i = 0, n - 1 do
    seed = (seed * 1103 + 12345) % 1048576
    a[i] = seed
  end
  quick_sort(a, 0, n - 1)
  local bad = 0
  for i = 1, n - 1 do
    if a[i - 1] > a[i] then bad = bad + 1 end
  end
  io.write(a[0], " ", a[n // 2], " ", a[n - 1], " ", bad, "\n")
end

main()
