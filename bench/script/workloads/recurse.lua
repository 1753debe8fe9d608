-- Recursion with several arguments: Takeuchi's function (three) and the towers of
-- Hanoi counted move by move (four).

local function tak(x, y, z)
  if y < x then
    return tak(tak(x - 1, y, z), tak(y - 1, z, x), tak(z - 1, x, y))
  end
  return z
end

local function hanoi(n, source, target, via)
  if n == 0 then return 0 end
  return hanoi(n - 1, source, via, target) + 1 + hanoi(n - 1, via, target, source)
end

io.write(tak(24, 16, 8), " ", hanoi(19, 1, 3, 2), "\n")
