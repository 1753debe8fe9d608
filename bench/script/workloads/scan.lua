-- Page scan: a 100 KB result page built once, then scanned 100 times the way engine
-- scripts pick hits out of a page, with GetTokenData and RemoveTags written in Lua.

local cursor = nil

local function get_token_data(s, start, stop, frombeginning)
  if frombeginning == false then
    if cursor == nil then cursor = 1 end
  else
    cursor = 1
  end
  local p = string.find(s, start, cursor, true)
  if p == nil then return "" end
  local first = p + #start
  local q = string.find(s, stop, first, true)
  local finish = q or (#s + 1)
  cursor = finish
  if finish - first < 0 then return "" end
  return string.sub(s, first, finish - 1)
end

local function remove_tags(s)
  local out = {}
  local pos = 1
  while true do
    local p = string.find(s, "<", pos, true)
    if p == nil then
      out[#out + 1] = string.sub(s, pos)
      break
    end
    out[#out + 1] = string.sub(s, pos, p - 1)
    local q = string.find(s, ">", p + 1, true)
    if q == nil then break end
    pos = q + 1
  end
  local r = table.concat(out):gsub("[\r\n\t]", "")
  r = r:gsub("^ +", ""):gsub(" +$", "")
  return r
end

local function main()
  local rows = {"<html><body><ul>\r\n"}
  local size = #rows[1]
  local i = 0
  while size < 102400 do
    i = i + 1
    local row = "<li class=\"g\"><a href=\"http://site" .. i .. ".example/page?id=" .. i .. "\">Result <b>title</b> " .. i .. "</a>\r\n"
    row = row .. "<div class=\"s\">Some <b>description</b> text for hit " .. i .. " &amp; more words\there.</div></li>\r\n"
    rows[#rows + 1] = row
    size = size + #row
  end
  rows[#rows + 1] = "</ul></body></html>"
  local page = table.concat(rows)
  local n, total = 0, 0
  for pass = 1, 100 do
    local first = true
    while true do
      local url
      if first then
        url = get_token_data(page, "<a href=\"", "\"")
        first = false
      else
        url = get_token_data(page, "<a href=\"", "\"", false)
      end
      if url == "" then break end
      local title = remove_tags(get_token_data(page, ">", "</a>", false))
      local desc = remove_tags(get_token_data(page, "<div class=\"s\">", "</div>", false))
      n = n + 1
      total = (total + #url + #title + #desc) % 1000003
    end
  end
  io.write(#page, " ", n, " ", total, "\n")
end

main()
