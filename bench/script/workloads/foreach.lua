-- Iteration over an array, a table's keys and its values.

local function main()
  local a = {}
  for i = 0, 9999 do a[#a + 1] = i % 97 end
  local d, count = {}, 0
  for i = 1, 2000 do
    d["k" .. i] = i
    count = count + 1
  end
  local total = 0
  for r = 1, 1000 do
    for _, v in ipairs(a) do
      total = total + v
    end
    for k in pairs(d) do
      total = total + d[k]
    end
    for _, v in pairs(d) do
      total = total - v // 2
    end
  end
  io.write(count, " ", total, "\n")
end

main()
