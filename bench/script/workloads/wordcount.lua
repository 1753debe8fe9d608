-- Counting the words of a text with a table, then the counts read back through its pairs.

local function main()
  local text = "the quick brown fox jumps over the lazy dog and the cat sat on the mat while a bird sang in the tree near the house by the river"
  local words = {}
  for w in string.gmatch(text, "[^ ]+") do words[#words + 1] = w end
  local d, count = {}, 0
  for r = 1, 20000 do
    for _, w in ipairs(words) do
      if d[w] ~= nil then
        d[w] = d[w] + 1
      else
        d[w] = 1
        count = count + 1
      end
    end
    local w = "r" .. (r % 500)
    if d[w] ~= nil then
      d[w] = nil
      count = count - 1
    else
      d[w] = r
      count = count + 1
    end
  end
  local total = 0
  for k in pairs(d) do total = total + d[k] * #k end
  for _, v in pairs(d) do total = total + v end
  io.write(count, " ", total, "\n")
end

main()
