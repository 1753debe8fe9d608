-- Procedure calls: a recursive function and a procedure updating a shared counter.

local function fib(n)
  if n < 2 then return n end
  return fib(n - 1) + fib(n - 2)
end

local function bump(counter, amount)
  counter[1] = counter[1] + amount
end

local function main()
  local total = {0}
  for i = 1, 300000 do
    bump(total, i % 3)
  end
  io.write(fib(27), " ", total[1], "\n")
end

main()
