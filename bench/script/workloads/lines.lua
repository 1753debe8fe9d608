-- A result page split into lines on CRLF, each line trimmed, searched without regard to
-- case, rewritten with gsub, split into words and upper-cased; the lines joined again.

local function split(s, sep)
  local parts, start = {}, 1
  while true do
    local p = string.find(s, sep, start, true)
    if not p then
      parts[#parts + 1] = string.sub(s, start)
      return parts
    end
    parts[#parts + 1] = string.sub(s, start, p - 1)
    start = p + #sep
  end
end

local function main()
  local page = ""
  for i = 1, 150 do
    page = page .. '  <div class="item"><b>Title ' .. i .. "</b> <i>text</i> more words here  " .. "\r\n"
  end
  local total = 0
  for r = 1, 600 do
    local lines = split(page, "\r\n")
    for j = 1, #lines do
      local t = string.match(lines[j], "^ *(.-) *$")
      if string.find(string.lower(t), "<b>", 1, true) then total = total + 1 end
      t = string.gsub(string.gsub(t, "<b>", "["), "</b>", "]")
      local parts = split(t, " ")
      total = total + #parts - 1 + #parts[1]
      lines[j] = string.upper(t)
    end
    total = (total + #table.concat(lines, "\n")) % 1000003
  end
  io.write(total, "\n")
end

main()
