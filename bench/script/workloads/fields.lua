-- Fields cut out of a delimited text the way engine scripts read a list: find for the
-- delimiters, sub for the field, a trim, the fields joined again with ..

local function main()
  local s = ""
  for i = 1, 300 do
    s = s .. "name" .. i .. ", value " .. (i * 7) .. " ;" .. "\r\n"
  end
  local total = 0
  for r = 1, 1600 do
    local out = ""
    local p = 1
    while true do
      local q = string.find(s, ",", p, true)
      if not q then break end
      local n = string.find(s, ";", q, true)
      out = out .. string.match(string.sub(s, q + 1, n - 1), "^ *(.-) *$") .. "|"
      p = n + 1
    end
    total = (total + #out + #string.lower(string.sub(out, 1, 50)) + #string.sub(out, -7)) % 1000003
  end
  io.write(total, "\n")
end

main()
