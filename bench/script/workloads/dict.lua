-- Dictionary access: writes, membership tests, reads, count.

local function main()
  local d = {}
  for i = 1, 200000 do
    d["k" .. (i % 5000)] = i
  end
  local total = 0
  for i = 1, 200000 do
    if d["k" .. (i % 7000)] ~= nil then
      total = (total + d["k" .. (i % 5000)]) % 1000003
    end
  end
  local count = 0
  for _ in pairs(d) do count = count + 1 end
  io.write(count, " ", total, "\n")
end

main()
