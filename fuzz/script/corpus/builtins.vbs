x = Mid("abcdef", 2, 3) & Left("abc", 1) & Right("abc", 2) & InStr(2, "abcabc", "b", 1) & InStrRev("abcabc", "c", -1, 0)
y = Replace("aXbXc", "x", "yy", 2, 1, 1) & Join(Split("a,b,,c", ",", 3, 1), "|") & Join(Filter(Array("ab", "cd"), "b", False, 1))
z = FormatNumber(-1234.5678, 3, 0, -1, 0) & FormatPercent(0.5) & Hex(-255) & Oct(65536) & Round(2.675, 2) & Chr(200) & ChrW(-5) & AscW("x") & Asc("ş")
d = DateAdd("m", -13, "31-Jan-10") : e = DateDiff("ww", d, Now, 3, 2) : f = DatePart("ww", d, 2, 3) & FormatDateTime(d, 1) & Weekday(d, 0)
g = DateSerial(2000, 14, -40) + TimeSerial(-5, 70, 3) : h = CDate("March 5, 2001 10:30 PM") : i = DateValue("2001-03-05") : j = TimeValue("14:05")
Set k = CreateObject("Scripting.Dictionary") : k.CompareMode = 1 : k("A") = 1 : k.Add 2, k : k.Key("a") = "b" : k.Remove 2 : l = k.Keys : m = k.Items
n = Escape("a b ş") & Unescape("%u0041%41") & MonthName(2, True) & WeekdayName(3, False, 2) & RGB(1, 2, 300) & String(3, 321) & Space(2) & StrReverse("abc")
o = IsNumeric("&H10") & IsDate("2/30/2001") & VarType(Array()) & TypeName(k) & UBound(l) & LBound(m) & CInt("12") & CCur(1.23456) & CByte(200) & Sgn(-2) & Abs(CInt(-32768))
p = Int(-2.5) & Fix(-2.5) & Sqr(2) & Exp(1) & Log(2) & Atn(1) & Sin(1) & Cos(1) & Tan(1) & Rnd(-1) & StrComp("a", "B", 1) & LCase("ÇA") & UCase("çi") & Trim("  x ")
