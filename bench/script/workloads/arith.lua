-- Arithmetic loop: integer % and //, floating multiply-add, comparisons.

-- Function-local code, as Lua programs are written for speed.
local function main()
  local s, x = 0, 0.5
  for i = 1, 3000000 do
    s = (s + (i % 7) * 3 + (i // 5)) % 1000003
    x = x * 0.999 + 1
    if x > 2000 then x = 0 end
  end
  io.write(s, " ", math.floor(x), "\n")
end

main()
