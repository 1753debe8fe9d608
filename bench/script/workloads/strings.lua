-- String building: appending in a loop, then length, find, replace, split, substring,
-- upper case. Lua strings are immutable, so the text is built the way Lua programs
-- build text (a buffer table joined once); `t = t .. x` would copy the whole text at
-- every step.

local function main()
  local buf = {}
  for i = 1, 200000 do
    buf[#buf + 1] = "item" .. i .. ";"
  end
  local t = table.concat(buf)
  local n = 0
  for i = 1, 200000 do
    local p = string.find(t, ";i", i, true) or 0
    n = n + #string.sub(t, i, i + 4) + p
    n = n % 1000003
  end
  local parts = 0
  for _ in string.gmatch(t, ";") do parts = parts + 1 end
  local replaced = string.gsub(t, "item", "x")
  io.write(#t, " ", #replaced, " ", parts, " ", #string.upper(t), " ", n, "\n")
end

main()
