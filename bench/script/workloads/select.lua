-- Dispatch on a number (single values, sets of values, a default) and on words, written
-- as if/elseif chains.

local function main()
  local words = {"select", "from", "where", "order", "by", "limit", "and", "or", "not"}
  local total, n = 0, 0
  for i = 1, 800000 do
    local m = i % 8
    if m == 0 then
      total = total + 1
    elseif m == 1 or m == 2 then
      total = total + 3
    elseif m == 3 then
      total = total - 2
    elseif m == 4 then
      total = (total * 2) % 1000003
    else
      total = total + i % 5
    end
    local w = words[i % 9 + 1]
    if w == "select" or w == "from" then
      n = n + 1
    elseif w == "where" then
      n = n + 2
    elseif w == "order" or w == "by" then
      n = n + 3
    else
      n = n + 4
    end
  end
  io.write(total, " ", n, "\n")
end

main()
