-- Page text as engine scripts handle result pages: a page built by appending, every link
-- cut out with find and sub, the lines split, rewritten with gsub and joined.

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
  for i = 1, 200 do
    page = page .. '<li class="r"><a href="http://example.org/p' .. i .. '">Result ' .. i ..
      "</a><span>summary text " .. i .. "</span></li>" .. "\n"
  end
  local total = 0
  for r = 1, 2000 do
    local p = string.find(page, 'href="', 1, true)
    while p do
      local q = string.find(page, '"', p + 6, true)
      total = total + #string.sub(page, p + 6, q - 1)
      p = string.find(page, 'href="', q, true)
    end
    local lines = split(page, "\n")
    for j = 1, #lines do
      lines[j] = string.gsub(lines[j], "span", "em")
    end
    total = (total + #table.concat(lines, "\n")) % 1000003
  end
  io.write(#page, " ", total, "\n")
end

main()
