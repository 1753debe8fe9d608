// The built-in functions, constants and Scripting.Dictionary as scripts see them: each
// case is a snippet run through the same path as `turnavi-cli script`, with everything
// it echoes. Error cases echo Err.Number under On Error Resume Next.
#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

#include <clocale>
#include <string>

#include "script/dictionary.h"
#include "script/script_runner.h"

namespace turnavi::script {
namespace {

// Runs script snippets through ScriptRunner and compares everything they echo against an expected
// text, covering the built-in functions, constants, Scripting.Dictionary and how built-ins treat
// variables passed as arguments. Rows of Case, grouped into tables by area, feed the single
// parameterized test BuiltinScripts, and each table is instantiated as its own suite named by the
// row names. The helper run gathers each line the runner hands to its callback and can let a test
// register host objects on the engine before the script starts. It appends "error N" when the run
// ends with an uncaught error. The locale tests change the decimal separator and the C library's
// LC_NUMERIC, run a script, then restore both before checking, so the order save, change, run,
// restore must be kept.
struct Case {
  // Used as the gtest test name through the instantiation lambdas, so it must stay a valid
  // identifier (letters and digits only) and be unique within its table.
  const char* name;
  // UTF-8 source text, since several rows hold Turkish letters or the euro sign that run receives
  // through QString::fromUtf8.
  const char* script;
  // Every echoed line ends in '\n', so a script with three Echo statements needs three newlines
  // here, the last one included.
  const char* expected;
};

// gtest calls this overload to print a parameter in failure messages; printing only the name keeps
// the report short instead of dumping the struct's bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// Echoed lines; an uncaught error adds "error N" as the last line.
QString run(const QString& text, Engine** engineOut = nullptr,
            const std::function<void(Engine&)>& setup = {}) {
  // Collects output as one string so a whole multi-line run can be compared in a single equality
  // check.
  QString out;
  // The lambda captures out by reference, which is fine because the runner is local to this call
  // and is gone before out is returned. The added '\n' is what makes each Echo one line in the
  // expected texts.
  ScriptRunner runner([&out](const QString& line) { out += line + u'\n'; });
  // The setup step runs before run(), so objects it adds to the engine are already visible by name
  // when the first script line executes.
  if (setup) setup(runner.engine());
  if (engineOut) *engineOut = &runner.engine();
  const ScriptStatus st = runner.run(text);
  // Only an error the script did not handle reaches here. Rows that use On Error Resume Next print
  // Err.Number themselves, so their expected text never ends in "error N".
  if (!st.ok()) out += QStringLiteral("error %1\n").arg(st.number);
  return out;
}

// The fixture adds nothing of its own. It exists only so TEST_P and the INSTANTIATE calls below
// can share the Case parameter type.
class BuiltinScripts : public ::testing::TestWithParam<Case> {};

TEST_P(BuiltinScripts, EchoesExpectedOutput) {
  const Case& c = GetParam();
  // Comparing std::string rather than QString lets gtest print both sides readably on a mismatch,
  // and lets the char* expected value compare directly.
  EXPECT_EQ(run(QString::fromUtf8(c.script)).toStdString(), c.expected);
}

const Case kStrings[] = {
    {"LenOfTextNumbersEmptyNull", "WScript.Echo Len(\"abc\"), Len(12345), Len(Empty), IsNull(Len(Null))\n",
     "3 5 0 True\n"},
    {"Slices",
     "WScript.Echo Left(\"abc\", 5), Right(\"abc\", 2), Mid(\"abcdef\", 3), Mid(\"abcdef\", 2, 3), "
     "Mid(\"abc\", 5) = \"\", Left(\"abc\", 0) = \"\"\n",
     "abc bc cdef bcd True True\n"},
    {"NullTextGivesNull",
     "WScript.Echo IsNull(Left(Null, 1)), IsNull(Mid(Null, 1)), IsNull(InStr(Null, \"a\")), "
     "IsNull(UCase(Null)), IsNull(Trim(Null)), IsNull(StrComp(Null, \"a\"))\n",
     "True True True True True True\n"},
    {"InStrForms",
     "WScript.Echo InStr(\"abcabc\", \"c\"), InStr(4, \"abcabc\", \"c\"), InStr(1, \"ABC\", \"b\", vbTextCompare), "
     "InStr(1, \"ABC\", \"b\"), InStr(\"abc\", \"\"), InStr(2, \"abc\", \"\"), InStr(5, \"abc\", \"a\"), InStr(\"\", \"a\")\n",
     "3 6 2 0 1 2 0 0\n"},
    {"InStrNearTheEndAndLongNeedles",
     "h = String(600, \"a\") & \"ab\"\n"
     "WScript.Echo InStr(h, \"ab\"), InStr(h, \"aab\"), InStr(\"ab\", \"abc\"), InStr(3, \"abcabc\", \"bc\"), "
     "InStr(\"xyz\", \"z\"), InStr(h, String(20, \"a\") & \"b\"), InStr(h, \"ba\"), InStr(1, \"aAb\", \"ab\", 1), "
     "InStr(2, \"aab\", \"ab\"), InStr(\"abab\", \"bab\"), Replace(\"aXaxa\", \"xa\", \"-\")\n",
     "601 600 0 5 3 582 0 2 2 2 aXa-\n"},
    {"InStrRevForms",
     "WScript.Echo InStrRev(\"abcabc\", \"b\"), InStrRev(\"abcabc\", \"b\", 4), InStrRev(\"abcabc\", \"bc\", 5), "
     "InStrRev(\"abc\", \"\", 2), InStrRev(\"ABC\", \"a\", -1, 1), InStrRev(\"abc\", \"a\", 9)\n",
     "5 2 2 2 1 0\n"},
    {"ReplaceShortAndLongTexts",
     "t = String(1500, \"a\") & \"XbxB\"\n"
     "WScript.Echo Replace(\"XbxB\", \"xb\", \"-\", 1, -1, 1), Len(Replace(t, \"xb\", \"-\", 1, -1, 1)), "
     "Right(Replace(t, \"xb\", \"-\", 1, -1, vbTextCompare), 3), Right(Replace(t, \"xb\", \"-\"), 5), "
     "Len(Replace(t, \"a\", \"\", 1, 1000)), Len(Replace(String(100, \"a\"), \"a\", \"bc\")), "
     "Replace(\"ıIiİ\", \"i\", \"_\", 1, -1, 1)\n",
     "-- 1502 a-- aXbxB 504 200 ı__İ\n"},
    {"ReplaceStartCountAndCompare",
     "WScript.Echo Replace(\"aXbxc\", \"x\", \"-\"), Replace(\"aXbxc\", \"x\", \"-\", 1, -1, 1), "
     "Replace(\"abcabc\", \"b\", \"\", 3), Replace(\"aaaa\", \"a\", \"b\", 1, 2), Replace(\"abc\", \"\", \"z\"), "
     "Replace(\"abab\", \"ab\", \"abab\")\n",
     "aXb-c a-b-c cac bbaa abc abababab\n"},
    {"Split",
     "a = Split(\"a,b,,c\", \",\")\nWScript.Echo UBound(a), a(2) = \"\", a(3)\n"
     "b = Split(\"a-b-c\", \"-\", 2)\nWScript.Echo UBound(b), b(1)\n"
     "c = Split(\"aXbxc\", \"x\", -1, vbTextCompare)\nWScript.Echo UBound(c), c(1)\n"
     "WScript.Echo UBound(Split(\"\")), UBound(Split(\"a b\")), UBound(Split(\"abc\", \"\")), LBound(Split(\"x\"))\n",
     "3 True c\n1 b-c\n2 b\n-1 1 0 0\n"},
    {"JoinTextsAndSplitCounts",
     "WScript.Echo Join(Array(\"a\", \"\", \"b\"), \"::\"), Join(Array(\"x\"), \"-\"), Join(Split(\"p,q,,r\", \",\"), \"\"), "
     "Join(Split(\"a b c d\", \" \", 2), \"|\"), UBound(Split(\",,,\", \",\")), Join(Split(\"aXbxc\", \"x\", -1, 1), \"+\")\n",
     "a::::b x pqr a|b c d 3 a+b+c\n"},
    {"JoinAndFilter",
     "WScript.Echo Join(Array(1, \"b\", True), \"-\"), Join(Array(\"a\", \"b\")), Join(Array()) = \"\"\n"
     "f = Filter(Array(\"apple\", \"Banana\", \"cherry\"), \"an\")\nWScript.Echo UBound(f), f(0)\n"
     "f = Filter(Array(\"apple\", \"Banana\", \"cherry\"), \"an\", False)\nWScript.Echo UBound(f), f(1)\n"
     "f = Filter(Array(\"AN\", \"x\"), \"an\", True, vbTextCompare)\nWScript.Echo UBound(f), f(0)\n"
     "WScript.Echo UBound(Filter(Array(\"a\"), \"z\"))\n",
     "1-b-True a b True\n0 Banana\n1 cherry\n0 AN\n-1\n"},
    {"CaseAndBlanks",
     "WScript.Echo \"[\" & Trim(\"  a b  \") & \"]\", \"[\" & LTrim(\"  a \") & \"]\", \"[\" & RTrim(\" a  \") & \"]\", "
     "Len(Trim(vbTab & \"a\" & vbTab)), UCase(\"abc\"), LCase(\"ÇAB\")\n",
     "[a b] [a ] [ a] 3 ABC çab\n"},
    {"SpaceStringStrReverse",
     "WScript.Echo \"[\" & Space(3) & \"]\", String(3, \"xy\"), String(2, 65), String(2, 321), Len(String(0, \"a\")), "
     "StrReverse(\"abc\"), StrReverse(\"\") = \"\"\n",
     "[   ] xxx AA AA 0 cba True\n"},
    {"StrComp",
     "WScript.Echo StrComp(\"a\", \"B\"), StrComp(\"a\", \"B\", vbTextCompare), StrComp(\"b\", \"a\"), "
     "StrComp(\"A\", \"a\", 1), StrComp(\"abc\", \"abc\")\n",
     "1 -1 1 0 0\n"},
    {"CharacterCodesUseTheTurkishCodePage",
     "WScript.Echo Asc(\"A\"), AscW(\"A\"), Chr(65), ChrW(351), Asc(ChrW(351)), Chr(240) = ChrW(287), "
     "Asc(\"€\"), AscW(ChrW(-1)), Chr(119.5), Asc(\"abc\")\n",
     "65 65 A ş 254 True 128 -1 x 97\n"},
    {"SearchesAtEveryPlace",
     "For i = 0 To 19\n"
     "  h = String(i, \"a\") & \"bca\" & String(19 - i, \"c\")\n"
     "  r = r & InStr(h, \"bc\") & \"/\" & InStr(h, \"bcac\") & \"/\" & InStr(i + 1, h, \"a\") & \"/\" & "
     "InStr(h, \"ab\") & \"/\" & Len(Replace(h, \"ca\", \"\")) & \" \"\n"
     "Next\n"
     "WScript.Echo r\n"
     "WScript.Echo InStr(\"abcdefghijklmnopq\", \"bcdefghijklmnopq\"), InStr(\"abcdefghijklmnopqr\", \"bcdefghijklmnopqr\"), "
     "InStr(String(9, \"a\"), String(9, \"a\")), InStr(2, String(9, \"a\"), String(8, \"a\")), "
     "InStr(3, String(9, \"a\"), String(8, \"a\"))\n",
     "1/1/3/0/20 2/2/4/1/20 3/3/5/2/20 4/4/6/3/20 5/5/7/4/20 6/6/8/5/20 7/7/9/6/20 8/8/10/7/20 9/9/11/8/20 "
     "10/10/12/9/20 11/11/13/10/20 12/12/14/11/20 13/13/15/12/20 14/14/16/13/20 15/15/17/14/20 16/16/18/15/20 "
     "17/17/19/16/20 18/18/20/17/20 19/19/21/18/20 20/0/22/19/20 \n"
     "2 2 1 2 0\n"},
    {"SplitPieces",
     "Sub Show(a)\n"
     "  WScript.Echo UBound(a) & \":\" & Join(a, \"|\")\n"
     "End Sub\n"
     "Show Split(\"a,b,,c,\", \",\")\n"
     "Show Split(\",\", \",\")\n"
     "Show Split(\"a,b,c\", \",\", 2)\n"
     "Show Split(\"a,b,c\", \",\", 1)\n"
     "Show Split(\"aXbxc\", \"x\", -1, vbTextCompare)\n"
     "Show Split(\"aXbxc\", \"x\")\n"
     "Show Split(\"a<>b<>\", \"<>\")\n"
     "Show Split(\"one  two\", \" \")\n"
     "Show Split(\"abc\", \"\")\n"
     "Show Split(String(20, \";\"), \";\", 18)\n",
     "4:a|b||c|\n"
     "1:|\n"
     "1:a|b,c\n"
     "0:a,b,c\n"
     "2:a|b|c\n"
     "1:aXb|c\n"
     "2:a|b|\n"
     "2:one||two\n"
     "0:abc\n"
     "17:|||||||||||||||||;;;\n"},
    {"CaseChangeAtEveryLength",
     "For i = 0 To 17\n"
     "  If UCase(String(i, \"a\") & \"`{b\") = String(i, \"A\") & \"`{B\" Then u = u + 1\n"
     "  If UCase(String(i, \"a\") & \"ş`{b\") = String(i, \"A\") & \"Ş`{B\" Then v = v + 1\n"
     "  If LCase(String(i, \"Q\") & \"@[Z\") = String(i, \"q\") & \"@[z\" Then w = w + 1\n"
     "Next\n"
     "WScript.Echo u, v, w\n",
     "18 18 18\n"},
    {"TextCompareSearches",
     "k = ChrW(8490)\n"
     "WScript.Echo InStr(1, \"x<B>y\", \"<b>\", 1), InStr(1, \"[b{B\", \"{b\", 1), InStr(1, \"@a`A\", \"`a\", 1), "
     "InStr(1, \"a\" & k & \"b\", \"kB\", 1), InStr(1, String(20, \"z\") & \"ıI\" & \"ab\", \"AB\", 1), "
     "InStr(3, \"abcABC\", \"AB\", vbTextCompare), Replace(\"xAbyaBz\", \"ab\", \"-\", 1, -1, 1)\n",
     "2 3 3 2 23 4 x-y-z\n"},
};

const Case kConversions[] = {
    {"RoundingAndParsing",
     "WScript.Echo CInt(0.5), CInt(1.5), CInt(-2.5), CLng(\"  42 \"), CBool(\"true\"), CBool(0), CBool(\"0\"), "
     "CByte(255.4), CDbl(\"1.5\") * 2\n",
     "0 2 -2 42 True False False 255 3\n"},
    {"ResultSubtypes",
     "WScript.Echo TypeName(CInt(1)), TypeName(CLng(1)), TypeName(CSng(1)), TypeName(CDbl(1)), "
     "TypeName(CCur(1)), TypeName(CBool(1)), TypeName(CByte(1)), TypeName(CStr(1)), TypeName(CDate(1))\n",
     "Integer Long Single Double Currency Boolean Byte String Date\n"},
    {"CStrAndCCur", "WScript.Echo CStr(1.5), CStr(True), CStr(Empty) = \"\", CCur(1.23456)\n", "1.5 True True 1.2346\n"},
    {"CDateReadsCommonForms",
     "WScript.Echo CDate(\"2001-03-05\") = DateSerial(2001, 3, 5), CDate(\"31-Jan-10\") = DateSerial(2010, 1, 31), "
     "CDate(\"March 5, 2001\") = DateSerial(2001, 3, 5), Hour(CDate(\"10:30 PM\")), CDate(36955) = DateSerial(2001, 3, 5)\n",
     "True True True 22 True\n"},
    {"HexAndOct",
     "WScript.Echo Hex(255), Hex(-1), Hex(CLng(-1)), Hex(65536), Hex(228.5), Oct(8), Oct(-1), Hex(Empty), "
     "IsNull(Hex(Null)), Hex(\"16\")\n",
     "FF FFFF FFFFFFFF 10000 E4 10 177777 0 True 10\n"},
    {"FormatNumber",
     "WScript.Echo FormatNumber(1234.567), FormatNumber(1234.567, 0), FormatNumber(0.5, 2, 0), "
     "FormatNumber(-3, 1, -1, -1), FormatNumber(1234.5, 2, -1, 0, 0), FormatNumber(\"12\"), FormatNumber(2.5, 0)\n",
     "1,234.57 1,235 .50 (3.0) 1234.50 12.00 3\n"},
};

// Abs of Integer -32768 cannot stay an Integer, because 32768 is past its range, so the result
// widens to Long. A negative argument to Rnd reseeds, so two equal calls give equal values.
// Rnd(-1) followed by Randomize 7 starts the same sequence each time, so a and b are produced
// again.
const Case kMaths[] = {
    {"AbsKeepsOrWidensTheSubtype",
     "WScript.Echo Abs(-5), TypeName(Abs(-5)), Abs(-2.5), Abs(CInt(-32768)), TypeName(Abs(CInt(-32768))), "
     "IsNull(Abs(Null)), Abs(Empty), TypeName(Abs(\"-3\"))\n",
     "5 Integer 2.5 32768 Long True 0 Double\n"},
    {"IntAndFix",
     "WScript.Echo Int(-8.4), Fix(-8.4), Int(8.7), Fix(8.7), TypeName(Int(5)), TypeName(Int(\"5.5\")), Int(\"5.5\"), "
     "IsNull(Fix(Null)), TypeName(Int(CCur(2.5)))\n",
     "-9 -8 8 8 Integer Double 5 True Currency\n"},
    {"RoundIsBankers",
     "WScript.Echo Round(0.5), Round(1.5), Round(2.5), Round(-2.5), Round(2.675, 2), Round(1.23456, 3), "
     "TypeName(Round(2)), TypeName(Round(2.5)), Round(CSng(1.25), 1)\n",
     "0 2 2 -2 2.68 1.235 Integer Double 1.2\n"},
    {"Functions",
     "WScript.Echo Sgn(-3), Sgn(0), Sgn(2.5), Sqr(16), Exp(0), Log(Exp(2)), Atn(1) * 4, Sin(0), Cos(0), Tan(0)\n",
     "-1 0 1 4 1 2 3.14159265358979 0 1 0\n"},
    {"RndAndRandomize",
     "r = Rnd\nWScript.Echo r >= 0 And r < 1, TypeName(r), Rnd(0) = r, Rnd(-5) = Rnd(-5)\n"
     "x = Rnd(-1)\nRandomize 7\na = Rnd\nb = Rnd\nx = Rnd(-1)\nRandomize 7\n"
     "WScript.Echo a = Rnd, b = Rnd\n",
     "True Single True True\nTrue True\n"},
};

// Serial parts carry. Month 13 of 2000 becomes January 2001, and day 0 steps back to 31 December
// 2000. In DateDiff, from 31-Jan-09 00:00 to 31-Jan-10 23:59 is 365 days, so hours are 365*24 + 23
// = 8783, minutes are 8783*60 + 59 = 527039 and seconds are 527039*60 = 31622340. A time-only
// value sits on day zero, which is why its year reads 1899.
const Case kDates[] = {
    {"Parts",
     "d = DateSerial(2001, 3, 5)\nt = TimeSerial(14, 7, 9)\n"
     "WScript.Echo Year(d), Month(d), Day(d), Weekday(d), Weekday(d, vbMonday), TypeName(d), Hour(t), Minute(t), Second(t)\n"
     "WScript.Echo Year(\"2001-03-05\"), IsNull(Month(Null))\n",
     "2001 3 5 2 1 Date 14 7 9\n2001 True\n"},
    {"SerialsCarry",
     "WScript.Echo DateSerial(2000, 13, 0) = DateSerial(2000, 12, 31), DateSerial(99, 1, 1) = DateSerial(1999, 1, 1), "
     "Hour(TimeSerial(25, 0, 0)), Day(TimeSerial(25, 0, 0))\n",
     "True True 1 31\n"},
    {"DateAdd",
     "WScript.Echo DateAdd(\"m\", 1, DateSerial(2010, 1, 31)) = DateSerial(2010, 2, 28), "
     "DateAdd(\"yyyy\", -1, DateSerial(2000, 2, 29)) = DateSerial(1999, 2, 28), "
     "Hour(DateAdd(\"h\", 30, DateSerial(2000, 1, 1))), Day(DateAdd(\"ww\", 2, \"2001-03-05\")), "
     "TypeName(DateAdd(\"d\", 1, \"2001-03-05\"))\n",
     "True True 6 19 Date\n"},
    {"DateDiff",
     "f = \"31-Jan-09 00:00:00\"\nt = \"31-Jan-10 23:59:00\"\n"
     "WScript.Echo DateDiff(\"yyyy\", f, t), DateDiff(\"q\", f, t), DateDiff(\"m\", f, t), DateDiff(\"d\", f, t), "
     "DateDiff(\"w\", f, t), DateDiff(\"ww\", f, t), DateDiff(\"h\", f, t), DateDiff(\"n\", f, t), DateDiff(\"s\", f, t)\n"
     "WScript.Echo DateDiff(\"d\", t, f), DateDiff(\"ww\", \"2010-01-02\", \"2010-01-04\", vbTuesday)\n",
     "1 4 12 365 52 53 8783 527039 31622340\n-365 0\n"},
    {"DatePart",
     "WScript.Echo DatePart(\"q\", DateSerial(2001, 8, 1)), DatePart(\"y\", DateSerial(2001, 2, 1)), "
     "DatePart(\"ww\", DateSerial(2001, 1, 7)), DatePart(\"w\", DateSerial(2001, 3, 5)), "
     "DatePart(\"ww\", DateSerial(2010, 1, 1), vbMonday, vbFirstFourDays), DatePart(\"n\", \"10:45\")\n",
     "3 32 2 2 53 45\n"},
    {"DateValueTimeValue",
     "WScript.Echo DateValue(\"2001-03-05 14:07\") = DateSerial(2001, 3, 5), Hour(TimeValue(\"2:30 PM\")), "
     "Minute(TimeValue(\"2:30 PM\")), Year(TimeValue(\"2:30 PM\"))\n",
     "True 14 30 1899\n"},
    {"FormatDateTime",
     "d = CDate(\"2001-03-05 14:07:09\")\nWScript.Echo FormatDateTime(d)\nWScript.Echo FormatDateTime(d, vbLongDate)\n"
     "WScript.Echo FormatDateTime(d, vbShortDate), FormatDateTime(d, vbLongTime), FormatDateTime(d, vbShortTime)\n"
     "WScript.Echo FormatDateTime(DateSerial(2001, 3, 5)), FormatDateTime(TimeSerial(9, 5, 0))\n",
     "3/5/2001 2:07:09 PM\nMonday, March 05, 2001\n3/5/2001 2:07:09 PM 14:07\n3/5/2001 9:05:00 AM\n"},
    {"Clock",
     "WScript.Echo TypeName(Now), TypeName(Date), TypeName(Time), Time < 1, Date = Int(Date), Year(Now) >= 2024\n",
     "Date Date Date True True True\n"},
};

// VarType of an array is 8192 (vbArray) plus the element type, so Array() gives 8192 + 12 = 8204.
// 100000 is past the Integer range, so it is a Long (3). IsNumeric accepts Empty and Booleans but
// rejects Null, "" and dates.
const Case kInspection[] = {
    {"IsFunctions",
     "WScript.Echo IsEmpty(x), IsEmpty(\"\"), IsNull(Null), IsNull(Empty), IsArray(Array()), IsArray(\"a\"), "
     "IsObject(Nothing), IsObject(1)\n",
     "True False True False True False True False\n"},
    {"IsNumeric",
     "WScript.Echo IsNumeric(\"12.5\"), IsNumeric(\" 12 \"), IsNumeric(\"&H1F\"), IsNumeric(\"abc\"), IsNumeric(\"\"), "
     "IsNumeric(Empty), IsNumeric(Null), IsNumeric(True), IsNumeric(Now), IsNumeric(3)\n",
     "True True True False False True False True False True\n"},
    {"IsDate",
     "WScript.Echo IsDate(\"2001-03-05\"), IsDate(\"31-Jan-10\"), IsDate(\"10:30\"), IsDate(\"hello\"), IsDate(1), "
     "IsDate(Now), IsDate(\"2/30/2001\")\n",
     "True True True False False True False\n"},
    {"VarTypeAndTypeName",
     "WScript.Echo VarType(Empty), VarType(Null), VarType(1), VarType(100000), VarType(1.5), VarType(\"a\"), "
     "VarType(True), VarType(Array()), VarType(Nothing), VarType(CByte(1))\n"
     "WScript.Echo TypeName(Empty), TypeName(Null), TypeName(Nothing), TypeName(Array()), TypeName(CreateObject(\"Scripting.Dictionary\"))\n",
     "0 1 2 3 5 8 11 8204 9 17\nEmpty Null Nothing Variant() Dictionary\n"},
    {"BoundsAndArray",
     "Dim m(2, 5)\nWScript.Echo LBound(m), UBound(m), UBound(m, 2), LBound(m, 2), UBound(Array())\n"
     "a = Array(1, \"two\", Array(3, 4))\nb = a(2)\nWScript.Echo a(1), b(1), UBound(a), TypeName(a(0))\n",
     "0 2 5 0 -1\ntwo 4 2 Integer\n"},
};

// TypeName(vbObjectError) is Long because -2147221504 lies outside the Integer range.
const Case kConstants[] = {
    {"TextConstants",
     "WScript.Echo Asc(vbCr), Asc(vbLf), Len(vbCrLf), vbNewLine = vbCrLf, Asc(vbTab), Len(vbNullString), "
     "Asc(vbNullChar), Len(vbNullChar), Asc(vbFormFeed), Asc(vbVerticalTab)\n",
     "13 10 2 True 9 0 0 1 12 11\n"},
    {"NumericConstants",
     "WScript.Echo vbBinaryCompare, vbTextCompare, vbString, vbInteger, vbArray, vbSunday, vbSaturday, vbLongDate, "
     "vbUseDefault, vbTrue, vbFalse, vbObjectError, vbOKOnly, vbYesNo, vbYes, vbNo, vbRed, TypeName(vbObjectError)\n",
     "0 1 8 2 8192 1 7 1 -2 -1 0 -2147221504 0 4 6 7 255 Long\n"},
};

// A dictionary keeps insertion order. Renaming a key with Key keeps its place, so "b" renamed to
// "z" stays first, while Remove then Add moves "a" to the end. Keys that came from variables must
// stay the dictionary's own copies: later changes to k, m or arr(0) do not rename keys. In the
// Watcher row, each item's Class_Terminate adds a key while Remove, item replacement or RemoveAll
// is still running, and "gone c" survives because it is added after RemoveAll has cleared. In the
// Errors row, 457 is a duplicate key and 32811 a missing one.
const Case kDictionary[] = {
    {"DefaultMemberReadsAndWrites",
     "Set d = CreateObject(\"Scripting.Dictionary\")\nd(\"n\") = 1\nd(\"n\") = d(\"n\") + 1\nd.Item(\"m\") = \"x\"\n"
     "WScript.Echo d(\"n\"), d.Item(\"m\"), d.Count\n",
     "2 x 2\n"},
    {"KeysFromVariablesAreTheDictionarysOwn",
     "Set d = CreateObject(\"Scripting.Dictionary\")\n"
     "k = \"a\" : k = k & \"b\" : d(k) = 1 : x = d(k) : e = d.Exists(k)\n"
     "m = \"z\" : m = m & \"y\" : y = d(m) : d.Add m & \"2\", m\n"
     "Sub Look(ByRef key) : n = d(key) : key = key & \"!\" : End Sub\n"
     "Dim arr(0) : arr(0) = \"q\" : arr(0) = arr(0) & \"r\" : Look arr(0) : Look k\n"
     "k = k & \"c\" : m = m & \"x\"\n"
     "WScript.Echo x, e, IsEmpty(y), Join(d.Keys, \",\"), d(\"zy2\"), k, m, arr(0), d.Exists(\"qr\")\n",
     "1 True True ab,zy,zy2,qr zy ab!c zyx qr! True\n"},
    {"ReadingAMissingKeyAddsIt",
     "Set d = CreateObject(\"Scripting.Dictionary\")\nx = d(\"missing\")\nWScript.Echo d.Exists(\"missing\"), IsEmpty(x), d.Count\n",
     "True True 1\n"},
    {"OrderKeysItemsAndForEach",
     "Set d = CreateObject(\"Scripting.Dictionary\")\nd.Add \"b\", 1\nd.Add \"a\", 2\nd.Add \"c\", 3\nd.Remove \"a\"\nd.Add \"a\", 4\n"
     "d.Key(\"b\") = \"z\"\nFor Each k In d\n  WScript.Echo k, d(k)\nNext\n"
     "WScript.Echo Join(d.Keys, \",\"), Join(d.Items, \",\"), UBound(d.Keys)\nd.RemoveAll\nWScript.Echo d.Count, UBound(d.Keys)\n",
     "z 1\nc 3\na 4\nz,c,a 1,3,4 2\n0 -1\n"},
    {"KeysAreTypedAndCaseSensitiveByDefault",
     "Set d = CreateObject(\"Scripting.Dictionary\")\nd.Add 1, \"one\"\nd.Add \"Key\", 2\n"
     "WScript.Echo d(1), d.Exists(\"1\"), d.Exists(CLng(1)), d.Exists(\"KEY\"), d.CompareMode\n"
     "Set t = CreateObject(\"Scripting.Dictionary\")\nt.CompareMode = vbTextCompare\nt.Add \"Key\", 1\n"
     "WScript.Echo t.Exists(\"KEY\"), t(\"kEy\"), t.CompareMode\n",
     "one False True False 0\nTrue 1 1\n"},
    {"ObjectsAsItemsAndKeys",
     "Set d = CreateObject(\"Scripting.Dictionary\")\nSet inner = CreateObject(\"Scripting.Dictionary\")\n"
     "inner.Add \"x\", 1\nSet d(\"o\") = inner\nSet o = d(\"o\")\nd.Add inner, \"by object\"\n"
     "WScript.Echo TypeName(o), o.Count, o Is inner, d(inner)\n",
     "Dictionary 1 True by object\n"},
    {"ItemsDyingDuringRemoveMayUseTheDictionary",
     "Class Watcher\n  Public Owner, Name\n  Sub Class_Terminate()\n    Owner.Add \"gone \" & Name, Owner.Count\n  End Sub\nEnd Class\n"
     "Set d = CreateObject(\"Scripting.Dictionary\")\n"
     "For Each n In Array(\"a\", \"b\", \"c\")\n  Set w = New Watcher\n  Set w.Owner = d\n  w.Name = n\n  d.Add n, w\nNext\n"
     "Set w = Nothing\nd.Remove \"a\"\nd(\"b\") = 0\nWScript.Echo Join(d.Keys, \",\")\n"
     "d.RemoveAll\nWScript.Echo Join(d.Keys, \",\")\n",
     "b,c,gone a,gone b\ngone c\n"},
    {"Errors",
     "Set d = CreateObject(\"Scripting.Dictionary\")\nd.Add \"a\", 1\nOn Error Resume Next\n"
     "d.Add \"a\", 2 : WScript.Echo Err.Number : Err.Clear\n"
     "d.Remove \"zz\" : WScript.Echo Err.Number : Err.Clear\n"
     "d.Key(\"zz\") = \"y\" : WScript.Echo Err.Number : Err.Clear\n"
     "d.Add \"b\", 2 : d.Key(\"b\") = \"a\" : WScript.Echo Err.Number : Err.Clear\n"
     "d.CompareMode = 1 : WScript.Echo Err.Number : Err.Clear\n"
     "d.Add Array(1), 1 : WScript.Echo Err.Number : Err.Clear\n"
     "d.Add \"q\" : WScript.Echo Err.Number : Err.Clear\n"
     "d.Frobnicate : WScript.Echo Err.Number : Err.Clear\n"
     "Set x = CreateObject(\"No.Such.Thing\") : WScript.Echo Err.Number : Err.Clear\n"
     "WScript.Echo d(\"a\"), d.Count\n",
     "457\n32811\n32811\n457\n5\n5\n450\n438\n429\n1 2\n"},
};

// Further functions of the language's library that engine scripts use.
const Case kExtras[] = {
    {"EscapeUnescape",
     "WScript.Echo Escape(\"a b&c/\" & ChrW(233) & ChrW(8364)), Unescape(\"a%20b%u20AC%zz%4\")\n"
     "WScript.Echo Unescape(Escape(\"q=ç ş\")) = \"q=ç ş\", IsNull(Escape(Null))\n",
     "a%20b%26c/%E9%u20AC a b€%zz%4\nTrue True\n"},
    {"MonthAndWeekdayNames",
     "WScript.Echo MonthName(3), MonthName(3, True), WeekdayName(2), WeekdayName(1, True, vbMonday)\n",
     "March Mar Monday Mon\n"},
    {"FormatPercentRgbTimer",
     "WScript.Echo FormatPercent(0.256), FormatPercent(-0.5, 0, -1, -1), RGB(255, 0, 0) = vbRed, RGB(1, 2, 3), "
     "RGB(300, 0, 0), TypeName(Timer), Timer >= 0 And Timer < 86400\n",
     "25.60% (50%) True 197121 255 Single True\n"},
};

// Errors the built-ins raise for bad arguments, by number.
const Case kErrors[] = {
    {"InvalidArguments",
     "On Error Resume Next\n"
     "x = Mid(\"abc\", 0) : WScript.Echo Err.Number : Err.Clear\n"
     "x = Left(\"abc\", -1) : WScript.Echo Err.Number : Err.Clear\n"
     "x = Space(-1) : WScript.Echo Err.Number : Err.Clear\n"
     "x = Asc(\"\") : WScript.Echo Err.Number : Err.Clear\n"
     "x = Chr(256) : WScript.Echo Err.Number : Err.Clear\n"
     "x = InStr(0, \"a\", \"a\") : WScript.Echo Err.Number : Err.Clear\n"
     "x = Split(\"a\", \",\", -2) : WScript.Echo Err.Number : Err.Clear\n"
     "x = StrComp(\"a\", \"b\", 5) : WScript.Echo Err.Number : Err.Clear\n"
     "x = Sqr(-1) : WScript.Echo Err.Number : Err.Clear\n"
     "x = Log(0) : WScript.Echo Err.Number : Err.Clear\n"
     "x = Round(1.5, -1) : WScript.Echo Err.Number : Err.Clear\n"
     "x = DateSerial(10000, 1, 1) : WScript.Echo Err.Number : Err.Clear\n"
     "x = DateAdd(\"x\", 1, Now) : WScript.Echo Err.Number : Err.Clear\n"
     "x = Weekday(Now, 8) : WScript.Echo Err.Number : Err.Clear\n"
     "x = FormatDateTime(Now, 9) : WScript.Echo Err.Number : Err.Clear\n",
     "5\n5\n5\n5\n5\n5\n5\n5\n5\n5\n5\n5\n5\n5\n5\n"},
    {"TypeOverflowAndNull",
     "On Error Resume Next\n"
     "x = CInt(\"abc\") : WScript.Echo Err.Number : Err.Clear\n"
     "x = CInt(32768) : WScript.Echo Err.Number : Err.Clear\n"
     "x = CByte(-1) : WScript.Echo Err.Number : Err.Clear\n"
     "x = CLng(Null) : WScript.Echo Err.Number : Err.Clear\n"
     "x = CStr(Null) : WScript.Echo Err.Number : Err.Clear\n"
     "x = Replace(Null, \"a\", \"b\") : WScript.Echo Err.Number : Err.Clear\n"
     "x = CDate(\"hello\") : WScript.Echo Err.Number : Err.Clear\n"
     "x = UBound(5) : WScript.Echo Err.Number : Err.Clear\n"
     "x = UBound(Array(1), 2) : WScript.Echo Err.Number : Err.Clear\n"
     "x = Join(\"abc\") : WScript.Echo Err.Number : Err.Clear\n"
     "x = Exp(1000) : WScript.Echo Err.Number : Err.Clear\n"
     "x = Hex(3000000000) : WScript.Echo Err.Number : Err.Clear\n"
     "x = Mid(\"abc\") : WScript.Echo Err.Number : Err.Clear\n",
     "13\n6\n6\n94\n94\n94\n13\n13\n9\n13\n6\n6\n450\n"},
};

// Variables handed to built-ins: their texts are read where they are, so a built-in's
// result must hold its own reference, the variable must keep its text, and an argument
// whose default value runs script code must not pull a text from under the call.
const Case kVariableArguments[] = {
    {"ResultsOwnTheirText",
     "s = \"ab\" : s = s & \"c\" : t = s\n"
     "u = Replace(s, \"q\", \"r\") : v = Trim(s) : w = Mid(s, 1) : x = Left(s, 9) : y = CStr(s)\n"
     "s = s & \"!\" : t = t & \"?\"\n"
     "WScript.Echo u, v, w, x, y, s, t, InStr(s, s), Len(s)\n",
     "abc abc abc abc abc abc! abc? 1 4\n"},
    {"LocalsParametersAndElements",
     "Function F(ByRef p, ByVal q)\n"
     "  Dim l : l = p & q\n"
     "  F = Mid(l, 2) & InStr(p, q) & Left(q, 1)\n"
     "End Function\n"
     "Dim a(1) : a(0) = \"xyz\" : a(1) = \"yz\"\n"
     "WScript.Echo F(a(0), a(1)), Replace(a(0), \"y\", \"-\"), a(0), UBound(Split(a(0), \"y\"))\n",
     "yzyz2y x-z xyz 1\n"},
    {"NumbersStayNumbers",
     "n = 1234 : b = True\n"
     "WScript.Echo Len(n), Mid(n, 2, 2), InStr(n, 3), UCase(b), VarType(n), VarType(b)\n",
     "4 23 3 TRUE 2 11\n"},
    {"ErrorInsideTheCallLeavesTheVariable",
     "On Error Resume Next\n"
     "s = \"ab\" : s = s & \"c\"\n"
     "x = Mid(s, 0) : WScript.Echo Err.Number : Err.Clear\n"
     "x = Replace(s, \"a\", \"b\", 1, -2) : WScript.Echo Err.Number : Err.Clear\n"
     "s = s & \"d\" : WScript.Echo s\n",
     "5\n5\nabcd\n"},
    {"DefaultValueChangingAnotherArgument",
     "Class C\n"
     "  Public Default Property Get V\n"
     "    s = \"zzzz\"\n"
     "    V = \"c\"\n"
     "  End Property\n"
     "End Class\n"
     "Dim s, o, arr(1) : Set o = New C : Set arr(0) = o : arr(1) = \"d\"\n"
     "s = \"ab\" : s = s & \"c\"\n"
     "WScript.Echo InStr(s, o), s\n"
     "s = \"ab\" : s = s & \"c\"\n"
     "WScript.Echo Replace(s, \"b\", o), s\n"
     "s = \"ab\" : s = s & \"c\"\n"
     "WScript.Echo Join(arr, s), s\n",
     "3 zzzz\nacc zzzz\ncabcd zzzz\n"},
    {"VariablesAreReadWhenTheCallStarts",
     "Dim s\n"
     "Function G()\n"
     "  s = \"zzz\" : G = \"z\"\n"
     "End Function\n"
     "s = \"ab\" : s = s & \"c\"\n"
     "WScript.Echo InStr(s, G()), s\n"
     "s = \"ab\" : s = s & \"c\"\n"
     "WScript.Echo InStr((s), G()), s\n",
     "1 zzz\n"
     "0 zzz\n"},
    {"ElementsStayLentWhileLaterArgumentsRun",
     "Dim a(2), n\n"
     "Function H()\n"
     "  a(0) = \"xyz\" : H = \"y\"\n"
     "End Function\n"
     "Function R()\n"
     "  On Error Resume Next\n"
     "  ReDim a(5) : n = Err.Number : Err.Clear\n"
     "  R = \"b\"\n"
     "End Function\n"
     "a(0) = \"abc\"\n"
     "WScript.Echo InStr(a(0), H()), a(0)\n"
     "a(0) = \"abc\"\n"
     "WScript.Echo InStr(a(0), R()), n, UBound(a)\n"
     "a(0) = \"abc\" : a(1) = \"b\"\n"
     "WScript.Echo InStr(a(0), a(1)), Replace(a(0), a(1), a(0)), Mid(a(0), 2), InStr(2, a(0), a((1))), "
     "Left(a(0), a(2) + 1)\n",
     "2 xyz\n"
     "2 10 2\n"
     "2 aabcc bc 2 a\n"},
    {"NameDeclaredWhileTheArgumentsRun",
     "Function H(x)\n"
     "  ExecuteGlobal \"Function Len(y) : Len = 99 : End Function\"\n"
     "  H = x\n"
     "End Function\n"
     "WScript.Echo Len(H(\"abc\")), Len(\"abcd\")\n",
     "99 99\n"},
    {"ElementErrorsInTheArguments",
     "On Error Resume Next\n"
     "Dim a(1), s\n"
     "a(0) = \"abc\" : a(1) = 7\n"
     "s = Mid(a(5), 1) : WScript.Echo Err.Number : Err.Clear\n"
     "s = Mid(a(0), a(1) - 8) : WScript.Echo Err.Number : Err.Clear\n"
     "s = Mid(a(\"x\"), 1) : WScript.Echo Err.Number : Err.Clear\n"
     "s = Mid(a(0.6), 2) : WScript.Echo Err.Number, s : Err.Clear\n"
     "s = Len(a(0, 1)) : WScript.Echo Err.Number : Err.Clear\n"
     "WScript.Echo a(0), a(1)\n",
     "9\n"
     "5\n"
     "13\n"
     "0 \n"
     "9\n"
     "abc 7\n"},
    {"DefaultValueChangingAnElement",
     "Class C\n"
     "  Public Default Property Get V\n"
     "    a(0) = \"changed\"\n"
     "    V = 1\n"
     "  End Property\n"
     "End Class\n"
     "Dim a(1), o\n"
     "Set o = New C\n"
     "a(0) = \"abcdef\" : a(1) = \"cd\"\n"
     "WScript.Echo Mid(a(0), o), a(0)\n"
     "a(0) = \"abcdef\"\n"
     "WScript.Echo InStr(o, a(0), a(1)), a(0)\n"
     "a(0) = \"abcdef\" : a(1) = 3\n"
     "WScript.Echo Mid(a(0), a(o)), a(0)\n"
     "a(0) = \"abcdef\"\n"
     "WScript.Echo Mid(a(0), 2, o), a(0)\n",
     "abcdef changed\n"
     "3 changed\n"
     "anged changed\n"
     "b changed\n"},
};

// The lambda turns each row's name into the test name, giving names such as
// Strings/BuiltinScripts.EchoesExpectedOutput/Slices.
INSTANTIATE_TEST_SUITE_P(Strings, BuiltinScripts, ::testing::ValuesIn(kStrings),
                         [](const auto& i) { return std::string(i.param.name); });
INSTANTIATE_TEST_SUITE_P(Conversions, BuiltinScripts, ::testing::ValuesIn(kConversions),
                         [](const auto& i) { return std::string(i.param.name); });
INSTANTIATE_TEST_SUITE_P(Maths, BuiltinScripts, ::testing::ValuesIn(kMaths),
                         [](const auto& i) { return std::string(i.param.name); });
INSTANTIATE_TEST_SUITE_P(Dates, BuiltinScripts, ::testing::ValuesIn(kDates),
                         [](const auto& i) { return std::string(i.param.name); });
INSTANTIATE_TEST_SUITE_P(Inspection, BuiltinScripts, ::testing::ValuesIn(kInspection),
                         [](const auto& i) { return std::string(i.param.name); });
INSTANTIATE_TEST_SUITE_P(Constants, BuiltinScripts, ::testing::ValuesIn(kConstants),
                         [](const auto& i) { return std::string(i.param.name); });
INSTANTIATE_TEST_SUITE_P(Dictionary, BuiltinScripts, ::testing::ValuesIn(kDictionary),
                         [](const auto& i) { return std::string(i.param.name); });
INSTANTIATE_TEST_SUITE_P(Extras, BuiltinScripts, ::testing::ValuesIn(kExtras),
                         [](const auto& i) { return std::string(i.param.name); });
// The variable-argument rows check that built-ins read a variable's text without taking it over.
// Results must keep the text after the variable changes, and a default property or function that
// runs during argument evaluation must not disturb the call.
INSTANTIATE_TEST_SUITE_P(VariableArguments, BuiltinScripts, ::testing::ValuesIn(kVariableArguments),
                         [](const auto& i) { return std::string(i.param.name); });
// The Errors suite is declared last. gtest does not depend on the order of instantiation, so the
// suites can be listed in any order.
INSTANTIATE_TEST_SUITE_P(Errors, BuiltinScripts, ::testing::ValuesIn(kErrors),
                         [](const auto& i) { return std::string(i.param.name); });

// Numbers and dates as text follow the decimal separator the process runs with.
TEST(BuiltinLocale, TurkishSeparatorSwitchesNumberAndDateForms) {
  // The separator is read and restored around the run. Without the restore, later tests would read
  // and format numbers with a comma.
  const QChar saved = decimalSeparator();
  // A comma separator also switches dates to day.month.year and the names to Turkish, as the
  // expected text shows.
  setDecimalSeparator(u',');
  // FormatNumber(1234.5) uses "." for thousands and "," for decimals, giving "1.234,50".
  // CDbl("2,5") * 2 is 5. "05.03.2001" reads as 5 March. Weekday with first day 0 takes the
  // default first day, so this Monday prints as 1.
  const QString out = run(QStringLiteral(
      "WScript.Echo FormatNumber(1234.5), CDbl(\"2,5\") * 2, CDate(\"05.03.2001\") = DateSerial(2001, 3, 5)\n"
      "WScript.Echo FormatDateTime(DateSerial(2001, 3, 5), vbLongDate)\n"
      "WScript.Echo FormatDateTime(CDate(\"05.03.2001 14:07:09\")), Weekday(DateSerial(2001, 3, 5), 0)\n"));
  // Restored before the check, so a failing EXPECT_EQ cannot leave the comma in place for other
  // tests.
  setDecimalSeparator(saved);
  EXPECT_EQ(out, QStringLiteral("1.234,50 5 True\n5 Mart 2001 Pazartesi\n05.03.2001 14:07:09 1\n"));
}

// A host that took the user's locale for the C library (QCoreApplication does) where the
// Turkish locale is installed: text still reads as numbers with the comma. The locale is
// built for the test with localedef, into a folder of its own.
TEST(BuiltinLocale, NumbersReadUnderTheCLibrarysTurkishLocale) {
  // The temporary directory, and the locale built into it, is removed when dir goes out of scope
  // at the end of the test.
  QTemporaryDir dir;
  QProcess localedef;
  // localedef compiles the tr_TR source with UTF-8 into a directory named tr_TR.UTF-8, which is
  // the name setlocale asks for later.
  localedef.start(QStringLiteral("localedef"), {QStringLiteral("-i"), QStringLiteral("tr_TR"), QStringLiteral("-f"),
                                                QStringLiteral("UTF-8"), dir.filePath(QStringLiteral("tr_TR.UTF-8"))});
  // The test skips, rather than fails, when localedef is absent, times out after 60 seconds,
  // crashes or exits nonzero.
  if (!localedef.waitForFinished(60000) || localedef.exitStatus() != QProcess::NormalExit || localedef.exitCode() != 0)
    GTEST_SKIP() << "localedef cannot build tr_TR.UTF-8 here";
  // A null QByteArray means LOCPATH was unset, which the restore below tells apart from an empty
  // value.
  const QByteArray savedPath = qgetenv("LOCPATH");
  // glibc looks in LOCPATH for compiled locales, so the one just built becomes loadable without
  // installing it system-wide.
  qputenv("LOCPATH", dir.path().toLocal8Bit());
  // Copied into a std::string because setlocale returns a pointer to storage that the next
  // setlocale call may overwrite.
  const std::string savedLocale = std::setlocale(LC_NUMERIC, nullptr);
  // setlocale returns null when the locale cannot be loaded. In that case the script is not run
  // and the test skips after restoring.
  const bool turkish = std::setlocale(LC_NUMERIC, "tr_TR.UTF-8") != nullptr;
  const QChar saved = decimalSeparator();
  // Both the runtime's separator and the C library's LC_NUMERIC now use a comma, so the check
  // shows that reading numbers does not break when the C library's own parsing also expects a
  // comma.
  setDecimalSeparator(u',');
  // Expected values: "1,5" + 1 is 2,5. "2,75E1" is 27,5. -0,125 * 8 is -1. CLng("7,5") rounds half
  // to even and gives 8.
  const QString out = turkish ? run(QStringLiteral(
      "WScript.Echo CDbl(\"1,5\") + 1, CDbl(\"2,75E1\"), CDbl(\"-0,125\") * 8, IsNumeric(\"3,25\"), CLng(\"7,5\")\n"))
                              : QString();
  setDecimalSeparator(saved);
  // LC_NUMERIC is put back before LOCPATH, while the built locale's directory still exists.
  std::setlocale(LC_NUMERIC, savedLocale.c_str());
  if (savedPath.isNull()) qunsetenv("LOCPATH");
  else qputenv("LOCPATH", savedPath);
  // The skip comes only after every setting is restored, so a skipped run leaves the process as it
  // found it.
  if (!turkish) GTEST_SKIP() << "the C library does not take the locale built";
  EXPECT_EQ(out, QStringLiteral("2,5 27,5 -1 True 8\n"));
}

// The host shares a Dictionary with the script: C++ fills it, the script reads and
// writes through the default member, C++ sees the result. Keys are case-sensitive.
TEST(BuiltinHostDictionary, SharedPropertiesRoundTrip) {
  // The host creates the dictionary in C++ before any script exists, then hands the same object to
  // the engine in the setup callback.
  auto props = makeObject<Dictionary>();
  props->set(QStringLiteral("QUERYSTRING"), Value::fromString(QStringLiteral("a|b")));
  props->set(QStringLiteral("PAGENUM"), Value::fromInteger(1));
  // PAGENUM goes from 1 to 2 and DONE is added. "querystring" is a different key from
  // "QUERYSTRING", so it reads Empty, which equals "". SIRA is missing, and Empty + 0 gives 0.
  const QString out = run(
      QStringLiteral("Properties(\"PAGENUM\") = Properties(\"PAGENUM\") + 1\n"
                     "Properties(\"DONE\") = True\n"
                     "WScript.Echo Properties(\"QUERYSTRING\"), Properties(\"querystring\") = \"\", Properties(\"SIRA\") + 0\n"),
      nullptr, [&](Engine& e) { e.addObject(QStringLiteral("Properties"), props, false); });
  EXPECT_EQ(out, QStringLiteral("a|b True 0\n"));
  // The script's write through the default member is visible here on the very object C++ created.
  EXPECT_EQ(toLong(props->value(QStringLiteral("PAGENUM"))), 2);
  EXPECT_TRUE(toBool(props->value(QStringLiteral("DONE"))));
  EXPECT_TRUE(props->contains(QStringLiteral("querystring")));  // script reads add keys
  // The script never names "page", which confirms that only keys actually touched are added.
  EXPECT_FALSE(props->contains(QStringLiteral("page")));
}

// A dictionary that holds itself (directly or through another) would never be freed
// by reference counting alone; the engine's end empties the dictionaries its scripts
// made, so what they hold is released.
TEST(BuiltinHostDictionary, CyclesThroughDictionariesAreBrokenWhenTheEngineGoes) {
  // A host object that records its own destruction, so the test can tell whether the cycles below
  // were released.
  struct Probe : Object {
    explicit Probe(bool* gone) : gone_(gone) {}
    ~Probe() override { *gone_ = true; }
    QString typeName() const override { return QStringLiteral("Probe"); }
    // Every member name resolves to kNoMember, so the object can be stored and counted but not
    // called from script.
    int memberId(const QString&) const override { return kNoMember; }
    // Any invoke raises NoSuchMember, since the test only needs the object held and later
    // released.
    Value invoke(int, Invoke, std::span<Value>) override { raiseError(err::NoSuchMember); }
    bool* gone_;
  };
  // Stays false unless ~Probe runs. It must outlive the run call, because the Probe holds a
  // pointer to it.
  bool gone = false;
  // d holds itself and the Probe; a and b hold each other, and b also holds d. d("me").Count is 2
  // (me, probe), and a("b")("a").Count is 1, since a holds only b.
  const QString out = run(
      QStringLiteral("Set d = CreateObject(\"Scripting.Dictionary\")\nd.Add \"me\", d\nd.Add \"probe\", Probe\n"
                     "Set a = CreateObject(\"Scripting.Dictionary\")\nSet b = CreateObject(\"Scripting.Dictionary\")\n"
                     "a.Add \"b\", b\nb.Add \"a\", a\nb.Add \"d\", d\nWScript.Echo d(\"me\").Count, a(\"b\")(\"a\").Count\n"),
      nullptr, [&](Engine& e) { e.addObject(QStringLiteral("Probe"), makeObject<Probe>(&gone), false); });
  EXPECT_EQ(out, QStringLiteral("2 1\n"));
  // The runner, and with it the engine, is destroyed when run returns. The Probe can only be freed
  // if that teardown emptied d, so gone being true shows the self-reference was broken.
  EXPECT_TRUE(gone);
}

}  // namespace
}  // namespace turnavi::script
