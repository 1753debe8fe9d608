// The language's semantics, one snippet per rule, run through the same path as
// `turnavi-cli script`: each case lists the script and everything it echoes.
#include <gtest/gtest.h>

#include <string>

#include "script_test_support.h"

namespace turnavi::script::test {
namespace {

struct Case {
  const char* name;
  const char* script;
  const char* expected;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class Semantics : public ::testing::TestWithParam<Case> {};

TEST_P(Semantics, EchoesExpectedOutput) {
  const Case& c = GetParam();
  const RunOutput r = runScript(QString::fromUtf8(c.script));
  ASSERT_TRUE(r.status.ok()) << "error " << r.status.number << " at line " << r.status.line << ": "
                             << r.status.description.toStdString();
  EXPECT_EQ(r.out.toStdString(), c.expected);
}

const Case kArithmetic[] = {
    {"IntegerPromotesToLongOnOverflow", "WScript.Echo 32767 + 1, TypeName(32767 + 1), TypeName(1 + 1)\n",
     "32768 Long Integer\n"},
    {"LongPromotesToDouble", "x = 2147483647\nWScript.Echo TypeName(x + 1), x + 1\n", "Double 2147483648\n"},
    {"MultiplyPromotes", "WScript.Echo TypeName(200 * 200), 200 * 200\n", "Long 40000\n"},
    {"LiteralTypes", "WScript.Echo TypeName(32767), TypeName(32768), TypeName(2147483648), TypeName(1.5)\n",
     "Integer Long Double Double\n"},
    {"HexLiterals", "WScript.Echo &hFFFF, &hFFFF&, &H10, &O17, TypeName(&hFFFF&)\n", "-1 65535 16 15 Long\n"},
    {"UnaryMinusBindsTighterThanPower", "WScript.Echo -3^2, 2^3^2, 2^-1\n", "9 64 0.5\n"},
    {"IntDivAndModRoundOperandsFirst", "WScript.Echo 4.6 \\ 1.5, 4.6 \\ 1.49, 7.5 Mod 2, -7 \\ 2, -7 Mod 3\n",
     "2 5 0 -3 -1\n"},
    {"BankersRoundingInConversions", "WScript.Echo CInt(0.5), CInt(1.5), CInt(2.5), CLng(-2.5), CLng(3.5)\n",
     "0 2 2 -2 4\n"},
    {"BooleansAreMinusOneAndZero", "WScript.Echo False + 6 + True, True * 3, Not 0, Not True\n", "5 -3 -1 False\n"},
    {"DivisionGivesDouble", "WScript.Echo 7 / 2, TypeName(4 / 2), 1 / 3\n", "3.5 Double 0.333333333333333\n"},
    {"NumericTextInArithmetic", "WScript.Echo \"3\" + 4, \"3\" * \"4\", \"3\" & 4, \"a\" + \"b\"\n", "7 12 34 ab\n"},
    {"EmptyInArithmetic", "WScript.Echo x + 1, TypeName(x + x), x & \"|\"\n", "1 Integer |\n"},
    {"DoubleFormatting", "WScript.Echo 1E15, 1E14, 0.00001, 123.25, -0.5\n",
     "1E+15 100000000000000 1E-05 123.25 -0.5\n"},
    {"BitwiseLogicalOperators", "WScript.Echo 12 And 10, 12 Or 3, 6 Xor 3, Not 5, 5 Eqv 3, 0 Imp 7\n",
     "8 15 5 -6 -7 -1\n"},
};

const Case kNullAndComparison[] = {
    {"NullPropagates", "WScript.Echo IsNull(Null + 1), IsNull(0 = Null), Null & \"x\", IsNull(Null & Null)\n",
     "True True x True\n"},
    {"NullInLogic", "WScript.Echo Null Or True, False Imp Null, Null And False, IsNull(Null And True), IsNull(Not Null)\n",
     "True True False True True\n"},
    {"EmptyComparesAsZeroAndEmptyText", "WScript.Echo Empty = \"\", Empty = 0, Empty < 1, Empty = \"a\"\n",
     "True True True False\n"},
    {"NumberIsLessThanText", "a = 10 : b = \"9\"\nWScript.Echo a < b, \"10\" < \"9\", 10 < 9, \"true\" <> True\n",
     "True True False True\n"},
    {"TextCompareIsBinary", "WScript.Echo \"a\" < \"B\", \"A\" = \"a\", \"abc\" > \"ab\"\n", "False False True\n"},
    {"ComparisonsChainLeftToRight", "WScript.Echo 3 > 2 > 1, 1 < 2 < 3\n", "False True\n"},
    {"NoShortCircuit", "Function T(v)\n n = n + 1 : c = c + 1 : T = v\nEnd Function\n"
                       "Dim c\nx = T(False) And T(True)\nWScript.Echo c, x\n",
     "2 False\n"},
    {"TruthOfValues",
     "If \"0\" Then WScript.Echo 1 Else WScript.Echo 0\nIf \"-1\" Then WScript.Echo 1\nIf \"TRUE\" Then WScript.Echo 1\n"
     "If 0.1 Then WScript.Echo 1\nIf Empty Then WScript.Echo 9 Else WScript.Echo 0\nIf Null Then WScript.Echo 9 Else WScript.Echo 0\n",
     "0\n1\n1\n1\n0\n0\n"},
};

const Case kProcedures[] = {
    {"ByRefIsDefault", "Sub Inc(a)\n a = a + 1\nEnd Sub\nx = 1 : Inc x : WScript.Echo x\n", "2\n"},
    {"ParenthesisedArgumentIsByVal",
     "Sub Inc(a)\n a = a + 1\nEnd Sub\nx = 1 : Inc (x) : WScript.Echo x\nCall Inc(x) : WScript.Echo x\n", "1\n2\n"},
    {"ByValParameter", "Sub S(ByVal a)\n a = 9\nEnd Sub\nx = 1 : S x : WScript.Echo x\n", "1\n"},
    {"ByRefThroughNestedCalls",
     "Sub Outer(v)\n Inner v\nEnd Sub\nSub Inner(w)\n w = w & \"!\"\nEnd Sub\ns = \"hi\" : Outer s : WScript.Echo s\n", "hi!\n"},
    {"ByRefArrayElement", "Dim a(2)\nSub Set7(x)\n x = 7\nEnd Sub\nSet7 a(1) : WScript.Echo a(1)\n", "7\n"},
    {"ByRefLocalOfCaller",
     "Sub Twice(n)\n n = n * 2\nEnd Sub\nFunction F()\n Dim k : k = 4 : Twice k : F = k\nEnd Function\nWScript.Echo F()\n", "8\n"},
    {"FunctionNameIsResultSlot",
     "Function Sum(n)\n Sum = 0\n For i = 1 To n : Sum = Sum + i : Next\nEnd Function\nWScript.Echo Sum(4)\n", "10\n"},
    {"Recursion", "Function Fib(n)\n If n < 2 Then Fib = n Else Fib = Fib(n - 1) + Fib(n - 2)\nEnd Function\nWScript.Echo Fib(15)\n",
     "610\n"},
    {"ExitFunctionAndSub",
     "Function F()\n F = 1 : Exit Function : F = 2\nEnd Function\nSub S()\n WScript.Echo \"a\" : Exit Sub : WScript.Echo \"b\"\nEnd Sub\n"
     "WScript.Echo F() : S\n",
     "1\na\n"},
    {"DimAppliesToWholeProcedure",
     "x = \"global\"\nSub S()\n x = \"local\"\n Dim x\nEnd Sub\nS : WScript.Echo x\n", "global\n"},
    {"LastDefinitionWins", "Sub S : WScript.Echo 1 : End Sub\nS\nSub S : WScript.Echo 2 : End Sub\n", "2\n"},
    {"ImplicitLocalInProcedure", "Sub S()\n y = 5\nEnd Sub\nS : WScript.Echo IsEmpty(y)\n", "True\n"},
    {"GlobalsVisibleInProcedures", "Dim g : g = 1\nSub S() : g = g + 1 : End Sub\nS : S : WScript.Echo g\n", "3\n"},
    // Arguments go straight into the callee's frame; a ByVal one still takes the value
    // its variable has once every argument was evaluated.
    {"ByValTakesTheValueAfterEveryArgument",
     "Sub S(ByVal a, b)\n WScript.Echo a, b\nEnd Sub\nFunction Bump(v)\n v = v + 1 : Bump = v\nEnd Function\n"
     "x = 1 : S x, Bump(x)\n",
     "2 2\n"},
    {"EightArguments",
     "Function Sum8(p1, p2, p3, p4, p5, p6, p7, p8)\n Sum8 = p1 + p2 + p3 + p4 + p5 + p6 + p7 + p8\nEnd Function\n"
     "WScript.Echo Sum8(1, 2, 3, 4, 5, 6, 7, 8), UBound(Array(1, 2, 3, 4, 5, 6, 7, 8))\n",
     "36 7\n"},
};

const Case kStatements[] = {
    {"ForBoundsEvaluatedOnce", "n = 3\nFor i = 1 To n\n n = 10 : c = c + 1\nNext\nWScript.Echo c, i\n", "3 4\n"},
    {"ForStepNegativeAndFractional",
     "For i = 10 To 1 Step -4 : s = s & i & \",\" : Next\nFor j = 0 To 1 Step 0.5 : t = t & j & \",\" : Next\nWScript.Echo s, t\n",
     "10,6,2, 0,0.5,1,\n"},
    {"ForBodyMayChangeCounter", "For i = 1 To 10\n i = i + 4 : s = s & i\nNext\nWScript.Echo s\n", "510\n"},
    {"ExitForAndDo",
     "For i = 1 To 10 : If i = 3 Then Exit For\nNext\nDo : j = j + 1 : If j = 4 Then Exit Do\nLoop\nWScript.Echo i, j\n", "3 4\n"},
    {"ExitDoLeavesNestedFor",
     "Do\n For i = 1 To 5\n  If i = 2 Then Exit Do\n Next\n WScript.Echo \"not reached\"\nLoop\nWScript.Echo i\n", "2\n"},
    {"DoLoopForms",
     "Do While a < 3 : a = a + 1 : Loop\nDo Until b >= 3 : b = b + 1 : Loop\nDo : c = c + 1 : Loop While c < 3\n"
     "Do : d = d + 1 : Loop Until d >= 3\nWhile e < 3 : e = e + 1 : Wend\nWScript.Echo a, b, c, d, e\n",
     "3 3 3 3 3\n"},
    {"BottomTestedLoopRunsOnce", "Do : n = n + 1 : Loop While False\nWScript.Echo n\n", "1\n"},
    {"IfElseIfChain",
     "For Each v In Array(1, 2, 3)\nIf v = 1 Then\n WScript.Echo \"one\"\nElseIf v = 2 Then\n WScript.Echo \"two\"\nElse\n WScript.Echo \"many\"\nEnd If\nNext\n",
     "one\ntwo\nmany\n"},
    {"SingleLineIfWithColons", "If True Then a = 1 : b = 2 Else a = 3\nIf False Then c = 1 : d = 2\nWScript.Echo a, b, c, d\n",
     "1 2  \n"},
    {"SelectCaseListsAndElse",
     "For Each v In Array(1, \"x\", 7)\nSelect Case v\n Case 1, 2 : WScript.Echo \"small\"\n Case \"x\" : WScript.Echo \"text\"\n"
     " Case Else : WScript.Echo \"other\"\nEnd Select\nNext\n",
     "small\ntext\nother\n"},
    {"SelectCaseComparesAsEquals",
     "k = \"b\"\nFor Each v In Array(CLng(5), \"A\", Empty, Null, CDbl(2), \"b\")\nSelect Case v\n"
     " Case 5 : WScript.Echo \"five\"\n Case \"a\" : WScript.Echo \"lower a\"\n Case 0 : WScript.Echo \"zero\"\n"
     " Case 2 : WScript.Echo \"two\"\n Case k : WScript.Echo \"k\"\n Case Else : WScript.Echo \"else\"\nEnd Select\nNext\n",
     "five\nelse\nzero\nelse\ntwo\nk\n"},
    {"WithBlock",
     "Class P\n Public X\nEnd Class\nSet o = New P\nWith o\n .X = 3\n WScript.Echo .X + 1\nEnd With\n", "4\n"},
    {"LineContinuationAndComments",
     "x = 1 + _\n    2 ' comment\nRem another comment\nWScript.Echo x : Rem trailing\n", "3\n"},
    {"NamesIgnoreCase", "Dim Abc : aBC = 5\nSUB s : wscript.echo ABC : end sub\nS\n", "5\n"},
    {"ConstFolding", "Const A = 2, B = \"x\"\nConst C = A * 3\nWScript.Echo A, B, C\n", "2 x 6\n"},
    {"SomeKeywordsAreNames",
     "Dim Step, Property, Default, Explicit\nStep = 1 : Property = 2 : Default = 3 : Explicit = 4\n"
     "For i = 1 To 3 Step Step : Next\nWScript.Echo Step + Property + Default + Explicit, i\n",
     "10 4\n"},
    {"StringLiteralQuotes", "WScript.Echo \"say \"\"hi\"\"\"\n", "say \"hi\"\n"},
    {"ExitLeavesOnlyItsOwnLoop",
     "For i = 1 To 3\n For j = 1 To 3\n  If j = 2 Then Exit For\n  Do\n   Exit Do\n  Loop\n Next\n"
     " If i = 2 Then Exit For\nNext\nWScript.Echo i, j\n",
     "2 2\n"},
};

const Case kArrays[] = {
    {"ArraysCopiedOnAssignment", "x = Array(1, 2, 3)\ny = x\nx(1) = 20\nWScript.Echo y(1), x(1)\n", "2 20\n"},
    {"DimHasUpperBoundPlusOneElements", "Dim a(3)\nWScript.Echo UBound(a), LBound(a)\n", "3 0\n"},
    {"MultiDimensional", "Dim m(2, 3)\nm(1, 2) = \"q\"\nWScript.Echo m(1, 2), UBound(m, 1), UBound(m, 2)\n", "q 2 3\n"},
    {"ReDimPreserveLastDimension",
     "ReDim a(1, 2)\na(1, 1) = 5\nReDim Preserve a(1, 4)\nWScript.Echo a(1, 1), UBound(a, 2)\n", "5 4\n"},
    {"ReDimWithoutPreserveClears", "ReDim a(2)\na(0) = 1\nReDim a(3)\nWScript.Echo IsEmpty(a(0)), UBound(a)\n", "True 3\n"},
    {"ForEachOverArray", "For Each v In Array(\"a\", \"b\")\n s = s & v\nNext\nWScript.Echo s\n", "ab\n"},
    {"ForEachIteratesSnapshot",
     "a = Array(1, 2, 3)\nFor Each v In a\n a(2) = 9 : s = s & v\nNext\nWScript.Echo s, a(2)\n", "123 9\n"},
    {"ForEachLeavesTheArraysItOverIntact",
     "a = Split(\"x y\") : b = a\n"
     "Function G() : G = b : End Function\n"
     "For Each v In a : s = s & v : Next\n"
     "For Each v In G() : s = s & v : Next\n"
     "For Each v In a : a = Empty : s = s & v : Next\n"
     "For Each v In Split(\"p q\") : s = s & v : Next\n"
     "Set d = CreateObject(\"Scripting.Dictionary\") : d(\"k1\") = \"i1\" : d(\"k2\") = \"i2\"\n"
     "For Each k In d : s = s & k & d(k) : Next\n"
     "For Each v In d.Items : s = s & v : Next\n"
     "WScript.Echo s, Join(b, \",\"), IsEmpty(a), v, Join(d.Keys, \",\"), Join(d.Items, \",\")\n",
     "xyxyxypqk1i1k2i2i1i2 x,y True i2 k1,k2 i1,i2\n"},
    {"ArrayParameterByRef", "Sub F(arr)\n arr(0) = \"changed\"\nEnd Sub\nx = Array(\"orig\")\nF x\nWScript.Echo x(0)\n", "changed\n"},
    {"DeeplyNestedArrayIsFreedWithoutRecursion",
     "a = Array()\nFor i = 1 To 50000 : a = Array(a) : Next\na = Empty\nWScript.Echo \"freed\"\n", "freed\n"},
    {"EraseDynamicAndFixed",
     "Dim f(1)\nf(0) = 1\nErase f\nWScript.Echo IsEmpty(f(0)), UBound(f)\n", "True 1\n"},
    {"NineDimensions",
     "ReDim m(1, 1, 1, 1, 1, 1, 1, 1, 1)\nm(1, 0, 1, 0, 1, 0, 1, 0, 1) = 5\n"
     "WScript.Echo m(1, 0, 1, 0, 1, 0, 1, 0, 1), m(0, 0, 0, 0, 0, 0, 0, 0, 0) = Empty, UBound(m, 9)\n",
     "5 True 1\n"},
    {"SubscriptsFromExpressionsAndTexts", "y = Array(10, 20, 30) : i = 1\nWScript.Echo y(i + 1), y(\"1\"), y(1.5)\n",
     "30 20 30\n"},
};

const Case kClasses[] = {
    {"FieldsPropertiesAndInitialize",
     "Class C\n Public X\n Private y\n Private Sub Class_Initialize : X = 1 : y = 2 : End Sub\n"
     " Public Property Get Y2 : Y2 = y * 2 : End Property\n Public Property Let Y2(v) : y = v / 2 : End Property\nEnd Class\n"
     "Set o = New C\no.Y2 = 10\nWScript.Echo o.X, o.Y2\n",
     "1 10\n"},
    {"DefaultMember",
     "Class C\n Public Default Function Item(k) : Item = \"item \" & k : End Function\nEnd Class\n"
     "Set o = New C\nWScript.Echo o(3), o.Item(4)\n",
     "item 3 item 4\n"},
    {"DefaultPropertyGetUsedForValue",
     "Class C\n Public Default Property Get V : V = 42 : End Property\nEnd Class\nSet o = New C\nx = o\nWScript.Echo x, o + 1\n",
     "42 43\n"},
    {"TerminateRunsWhenLastReferenceGoes",
     "Class C\n Private Sub Class_Terminate : WScript.Echo \"bye\" : End Sub\nEnd Class\n"
     "Set a = New C\nSet b = a\nSet a = Nothing\nWScript.Echo \"still\"\nSet b = Nothing\nWScript.Echo \"done\"\n",
     "still\nbye\ndone\n"},
    {"MeAndMethods",
     "Class Counter\n Private n\n Public Function Add(k) : n = n + k : Set Add = Me : End Function\n"
     " Public Property Get Value : Value = n : End Property\nEnd Class\n"
     "Set c = New Counter\nc.Add(2).Add 3\nWScript.Echo c.Value\n",
     "5\n"},
    {"PropertySetAndIs",
     "Class Box\n Private o\n Public Property Set Inner(v) : Set o = v : End Property\n"
     " Public Property Get Inner : Set Inner = o : End Property\nEnd Class\n"
     "Set b = New Box\nSet x = New Box\nSet b.Inner = x\nWScript.Echo b.Inner Is x, b Is x, Nothing Is Nothing\n",
     "True False True\n"},
    {"LongObjectChainIsFreedWithoutRecursion",
     "Class Node : Public Nx : End Class\nSet head = Nothing\n"
     "For i = 1 To 50000 : Set n = New Node : Set n.Nx = head : Set head = n : Next\n"
     "Set n = Nothing : Set head = Nothing\nWScript.Echo \"freed\"\n",
     "freed\n"},
    {"ObjectsShareIdentity",
     "Class P : Public V : End Class\nSet a = New P\nSet b = a\nb.V = 5\nWScript.Echo a.V, TypeName(a)\n", "5 P\n"},
};

const Case kErrors[] = {
    {"ResumeNextRecordsError", "On Error Resume Next\nx = 1 / 0\nWScript.Echo Err.Number, Err.Description\n",
     "11 Division by zero\n"},
    {"ResumeNextContinuesWithNextStatement",
     "On Error Resume Next\nx = 1\nx = CInt(\"a\")\ny = 2\nWScript.Echo x, y, Err.Number\n", "1 2 13\n"},
    {"ErrRaiseAndClear",
     "On Error Resume Next\nErr.Raise 1000 + 5, \"me\", \"custom\"\nWScript.Echo Err.Number, Err.Source, Err.Description\n"
     "Err.Clear\nWScript.Echo Err.Number, Err\n",
     "1005 me custom\n0 0\n"},
    {"CalleeErrorUnwindsToCallerHandler",
     "Sub Fails\n Err.Raise 9\n WScript.Echo \"not reached\"\nEnd Sub\nOn Error Resume Next\nFails\nWScript.Echo \"after\", Err.Number\n",
     "after 9\n"},
    {"ErrorHandlingIsPerProcedure",
     "Function Safe()\n On Error Resume Next\n Safe = 1 / 0\n Safe = \"handled \" & Err.Number\nEnd Function\n"
     "WScript.Echo Safe()\n",
     "handled 11\n"},
    {"FailingIfConditionResumesIntoThenPart",
     "On Error Resume Next\nIf 1 / 0 = 5 Then\n WScript.Echo \"then\", Err.Number\nElse\n WScript.Echo \"else\"\nEnd If\n",
     "then 11\n"},
    {"OnErrorGotoZeroClears", "On Error Resume Next\nx = 1 / 0\nOn Error GoTo 0\nWScript.Echo Err.Number\n", "0\n"},
    {"ErrorNumbersOfCommonFaults",
     "On Error Resume Next\nDim a(1)\nx = a(5) : WScript.Echo Err.Number : Err.Clear\n"
     "x = Nothing : WScript.Echo Err.Number : Err.Clear\n"
     "Set o = Nothing : o.Foo : WScript.Echo Err.Number : Err.Clear\n"
     "Class C : End Class\nSet k = New C : k.Missing : WScript.Echo Err.Number : Err.Clear\n"
     "Set n = 5 : WScript.Echo Err.Number : Err.Clear\n"
     "x = CInt(40000) : WScript.Echo Err.Number : Err.Clear\n"
     "For Each v In 5 : Next : WScript.Echo Err.Number : Err.Clear\n"
     "x = 5 Mod 0 : WScript.Echo Err.Number : Err.Clear\n",
     "9\n91\n424\n438\n424\n6\n451\n11\n"},
    {"OptionExplicitRejectsUndeclaredNames",
     "Option Explicit\nDim known : known = 1\nOn Error Resume Next\nunknown = 2\nWScript.Echo Err.Number, known\n", "500 1\n"},
    {"WrongArgumentCount",
     "Sub S(a) : End Sub\nOn Error Resume Next\nS 1, 2\nWScript.Echo Err.Number\n", "450\n"},
    {"ReDimPreserveOtherDimension",
     "ReDim a(1, 1)\nOn Error Resume Next\nReDim Preserve a(2, 1)\nWScript.Echo Err.Number\n", "9\n"},
    {"EmptySubscriptListOnArray",
     "Dim d()\nOn Error Resume Next\nx = d()\nWScript.Echo Err.Number : Err.Clear\nReDim e(1)\nx = e()\nWScript.Echo Err.Number\n",
     "9\n9\n"},
    {"ReDimFixedArray", "Dim a(1)\nOn Error Resume Next\nReDim a(3)\nWScript.Echo Err.Number\n", "10\n"},
};

// Objects stay alive for as long as the evaluation uses them, and Class_Terminate still
// runs as soon as the last reference goes: a temporary object (a function's result, a
// link of a member chain) goes once the member read from it has its value, before the
// statement uses that value.
const char kNodeClass[] =
    "Class Node\n Public Name, Nx\n"
    " Public Function Self() : Set Self = Me : End Function\n"
    " Public Function Child(n) : Set Child = New Node : Child.Name = n : End Function\n"
    " Private Sub Class_Terminate : WScript.Echo \"bye \" & Name : End Sub\nEnd Class\n"
    "Function MakeNode(n)\n Dim o : Set o = New Node : o.Name = n : Set MakeNode = o\nEnd Function\n";

std::string withNode(const char* body) { return std::string(kNodeClass) + body; }

const std::string kLifetimeScripts[] = {
    withNode("WScript.Echo MakeNode(\"a\").Name\nWScript.Echo \"after\"\n"),
    withNode("WScript.Echo (New Node).Self().Name & \"|\"\n"),
    withNode("WScript.Echo MakeNode(\"a\").Child(\"b\").Self().Child(\"c\").Name\n"),
    withNode("With MakeNode(\"w\")\n WScript.Echo .Name\n .Name = \"w2\"\nEnd With\nWScript.Echo \"after\"\n"),
    withNode("Function Bag()\n Set Bag = CreateObject(\"Scripting.Dictionary\")\n Bag.Add \"k\", MakeNode(\"in bag\")\nEnd Function\n"
             "For Each k In Bag().Keys\n WScript.Echo k\nNext\nFor Each k In Bag()\n WScript.Echo \"key \" & k\nNext\n"),
    withNode("Sub Use(ByVal n)\n Set g = Nothing\n WScript.Echo \"use \" & n.Name\nEnd Sub\n"
             "Set g = MakeNode(\"g\")\nUse g\nWScript.Echo \"after\"\n"),
    withNode("Class Holder\n Public Sub Drop : Set h = Nothing : WScript.Echo \"dropped\", TypeName(Me) : End Sub\n"
             " Private Sub Class_Terminate : WScript.Echo \"holder gone\" : End Sub\nEnd Class\n"
             "Set h = New Holder\nh.Drop\nWScript.Echo \"after\"\n"),
    withNode("Set a = MakeNode(\"old\")\nSet a = MakeNode(\"new\")\nWScript.Echo a.Name\n"),
    "Class T\n Private Sub Class_Terminate : WScript.Echo \"bye\", TypeName(arr), TypeName(g) : End Sub\nEnd Class\n"
    "arr = Array(New T)\narr = Empty\nSet g = New T\nSet g = New T\nWScript.Echo \"end\"\n",
    "Class T\n Public Default Property Get V : s = 5 : V = \"x\" : End Property\nEnd Class\n"
    "s = \"abc\"\nSet o = New T\nWScript.Echo s & o, s\n",
    withNode("Set d = CreateObject(\"Scripting.Dictionary\")\nd.Add 1, MakeNode(\"d\")\nWScript.Echo d(1).Self().Name\n"
             "d.Remove 1\nWScript.Echo \"removed\"\n"),
    // Found by the program fuzzer (a leak when the engine ended).
    "Dim g, h\nClass T\n Private Sub Class_Terminate\n  ReDim g(2)\n  Set h = Me\n  WScript.Echo \"bye\", TypeName(g)\n"
    " End Sub\nEnd Class\nSet g = New T\nSet g = Nothing\nWScript.Echo TypeName(g), UBound(g)\nSet h = Nothing\n"
    "Set g = New T\nWScript.Echo \"end\"\n",
};

const Case kLifetimes[] = {
    {"FunctionReturnedObjectMember", kLifetimeScripts[0].c_str(), "bye a\na\nafter\n"},
    {"NewInMemberChain", kLifetimeScripts[1].c_str(), "bye \n|\n"},
    {"EveryLinkOfAChain", kLifetimeScripts[2].c_str(), "bye a\nbye b\nbye c\nc\n"},
    {"WithOwnsItsObject", kLifetimeScripts[3].c_str(), "w\nbye w2\nafter\n"},
    {"ForEachOwnsItsCollection", kLifetimeScripts[4].c_str(), "bye in bag\nk\nkey k\nbye in bag\n"},
    {"ByValArgumentOutlivesLastNamedReference", kLifetimeScripts[5].c_str(), "use g\nbye g\nafter\n"},
    {"MethodOutlivesLastReferenceToMe", kLifetimeScripts[6].c_str(), "dropped Holder\nholder gone\nafter\n"},
    {"ReplacedObjectTerminatesAfterAssignment", kLifetimeScripts[7].c_str(), "bye old\nnew\nbye new\n"},
    {"TerminateSeesVariableAlreadyAssigned", kLifetimeScripts[8].c_str(), "bye Empty Empty\nbye Empty T\nend\nbye Empty Empty\n"},
    {"DefaultValueSideEffectDoesNotFreeOperand", kLifetimeScripts[9].c_str(), "abcx 5\n"},
    {"DictionaryItemInChain", kLifetimeScripts[10].c_str(), "d\nbye d\nremoved\n"},
    {"TerminateAssignsTheVariableBeingReleased", kLifetimeScripts[11].c_str(),
     "bye Variant()\nVariant() 2\nend\nbye Variant()\n"},
};

// A call statement without Call: the parentheses belong to the first argument.
const Case kParsing[] = {
    {"ParenthesisedStartOfFirstArgument", "WScript.Echo (\"a\") & \"b\"\n", "ab\n"},
    {"ParenthesisedStartWithMoreArguments", "WScript.Echo (1) + 2, 3\n", "3 3\n"},
    {"ParenthesisedFirstArgumentIsByVal", "Sub Inc(a, b) : a = a + 1 : b = b + 1 : End Sub\nx = 1 : y = 1\nInc (x), y\nWScript.Echo x, y\n",
     "1 2\n"},
    {"MemberCallWithParenthesisedExpression",
     "Set d = CreateObject(\"Scripting.Dictionary\")\nd.Add (\"k\") & \"1\", (2) * 3\nWScript.Echo d(\"k1\")\n", "6\n"},
    {"CallWithParenthesesAroundArguments", "Sub Show(a, b) : WScript.Echo a + b : End Sub\nCall Show(1, 2)\nShow 3, 4\n", "3\n7\n"},
    {"ChainWithCallsInTheMiddle",
     "Class C\n Public N\n Function Add(k) : N = N + k : Set Add = Me : End Function\nEnd Class\n"
     "Set k = New C\nk.Add(1).Add(2).Add 3\nk.Add(4).Add (5) * 2\nWScript.Echo k.N\n", "20\n"},
    {"KeywordsInAnyCase",
     "IF 1 < 2 THEN wscript.echo \"a\" ELSE WScript.Echo \"b\"\nfor I = 1 to 2 : NEXT\nDo WHILE i < 5 : i = i + 1 : LOOP\n"
     "SELECT CASE i : case 5 : WScript.Echo i mOD 4, TRUE aND 3 : END select\n",
     "a\n1 3\n"},
    {"KeywordsAfterADotAreMemberNames",
     "Set d = CreateObject(\"Scripting.Dictionary\")\nOn Error Resume Next\nx = d.End\nWScript.Echo Err.Number\n"
     "Err.Clear\nd.Next 1\nWScript.Echo Err.Number\nErr.Clear\nWith d : x = .Loop : End With\nWScript.Echo Err.Number\n",
     "438\n438\n438\n"},
};

// How a script ends when it fails: the echoed output, the error, and whether it was a
// compile error (then nothing runs).
struct FailCase {
  const char* name;
  const char* script;
  const char* expected;
  int number;
  bool compileError;
};

void PrintTo(const FailCase& c, std::ostream* os) { *os << c.name; }

class SemanticFailures : public ::testing::TestWithParam<FailCase> {};

TEST_P(SemanticFailures, EndsWithError) {
  const FailCase& c = GetParam();
  const RunOutput r = runScript(QString::fromUtf8(c.script));
  EXPECT_EQ(r.status.number, c.number) << r.status.description.toStdString();
  EXPECT_EQ(r.status.compileError, c.compileError);
  EXPECT_EQ(r.out.toStdString(), c.expected);
}

const FailCase kParsingFailures[] = {
    {"ParenthesesAroundTwoArgumentsOfASub", "WScript.Echo \"ran\"\nSub Show(a, b) : End Sub\nShow(1, 2)\n", "", 1044, true},
    {"ParenthesesAroundArgumentsOfAMethod", "WScript.Echo \"ran\"\nSet d = CreateObject(\"Scripting.Dictionary\")\nd.Add(1, 2)\n", "",
     1044, true},
    {"ParenthesesAroundSkippedArgument", "WScript.Echo \"ran\"\nSub Show(a, b) : End Sub\nShow(1, )\n", "", 1044, true},
    {"ReservedWordInAnyCaseAsVariable", "WScript.Echo \"ran\"\nDim WeNd\n", "", 1010, true},
    {"ReservedWordAsExpression", "WScript.Echo \"ran\"\nx = 1 + Then\n", "", 1023, true},
};

const FailCase kObjectRequired[] = {
    {"MemberOfNothing", "Set o = Nothing\nWScript.Echo \"before\"\nWScript.Echo o.Name\n", "before\n", 424, false},
    {"MethodOfNothing", "Set o = Nothing\no.Run 1\n", "", 424, false},
    {"AssignToMemberOfNothing", "Set o = Nothing\no.Name = 1\n", "", 424, false},
    {"MemberOfNumber", "x = 5\nWScript.Echo x.Name\n", "", 424, false},
    {"DefaultCallOnNothing", "Set o = Nothing\nWScript.Echo o(1)\n", "", 424, false},
    {"NothingAsValueStays91", "x = Nothing\n", "", 91, false},
    {"MemberOfReturnedNothing", "Function F() : Set F = Nothing : End Function\nWScript.Echo F().Name\n", "", 424, false},
};

// Conversions and built-ins the language has.
const Case kConversions[] = {
    {"BooleanToByteIsBitwise", "WScript.Echo CByte(True), CByte(False), CInt(True), CLng(True), CDbl(True), CCur(True)\n",
     "255 0 -1 -1 -1 -1\n"},
    {"VarTypeOfObjectWithDefaultValue",
     "Class S : Public Default Property Get V : V = \"t\" : End Property : End Class\n"
     "Class N : Public Default Function V : V = 7 : End Function : End Class\nClass P : Public X : End Class\n"
     "WScript.Echo VarType(New S), VarType(New N), VarType(New P), VarType(Nothing), "
     "VarType(CreateObject(\"Scripting.Dictionary\")), TypeName(New S)\n",
     "8 2 9 9 9 S\n"},
    {"GetRefCallsTheProcedure",
     "Function Twice(n) : Twice = n * 2 : End Function\nSub Hello(who) : WScript.Echo \"hello \" & who : End Sub\n"
     "Set f = GetRef(\"Twice\")\nSet h = GetRef(\"hello\")\nWScript.Echo f(4), TypeName(f)\nh \"you\"\nCall h(\"again\")\n",
     "8 Object\nhello you\nhello again\n"},
    {"GetRefOfUnknownName", "On Error Resume Next\nSet f = GetRef(\"Nope\")\nWScript.Echo Err.Number\n", "5\n"},
    {"FormatCurrency",
     "WScript.Echo FormatCurrency(1234.5), FormatCurrency(-3), FormatCurrency(-3, 2, , -1), FormatCurrency(0.456, 1)\n",
     "$1,234.50 -$3.00 ($3.00) $0.5\n"},
    {"ReDimDeclaresUnderOptionExplicit",
     "Option Explicit\nReDim a(2)\na(1) = 5\nSub S\n ReDim b(1) : b(0) = 3 : WScript.Echo UBound(b), b(0)\nEnd Sub\n"
     "S\nWScript.Echo UBound(a), a(1)\n",
     "1 3\n2 5\n"},
    {"OptionExplicitHoldsForItsOwnPiece",
     "Option Explicit\nDim r\nExecuteGlobal \"q = 5\"\nr = Eval(\"q + zz\")\nWScript.Echo r\n"
     "On Error Resume Next\nundeclared = 1\nWScript.Echo Err.Number\n",
     "5\n500\n"},
    {"ConcatTextWithNumbers", "WScript.Echo \"k\" & -32768, 12 & \"x\", Len(\"\" & \"\"), 2147483647 & \"\", CByte(7) & 1.5\n",
     "k-32768 12x 0 2147483647 71.5\n"},
    {"ConcatTextWithIntegerSubtypes",
     "WScript.Echo CByte(255) & \"b\", \"L\" & (-2147483647 - 1), \"i\" & CInt(0), \"\" & 7, 5 & \"\", \"t\" & True\n",
     "255b L-2147483648 i0 7 5 tTrue\n"},
    {"SplitOnOneCharacter",
     "p = Split(\"a;b;;c\", \";\") : WScript.Echo UBound(p), p(2) = \"\", p(3)\n"
     "p = Split(\"a;b;c\", \";\", 2) : WScript.Echo UBound(p), p(1)\n"
     "p = Split(\"aXbxc\", \"x\", -1, 1) : WScript.Echo UBound(p), p(1)\n",
     "3 True c\n1 b;c\n2 b\n"},
};

// Dates: one calendar reads and writes them everywhere.
const Case kDates[] = {
    {"DayZeroPrintsAsTime", "WScript.Echo CStr(CDate(0)), FormatDateTime(0, vbGeneralDate), CDate(0)\n",
     "12:00:00 AM 12:00:00 AM 12:00:00 AM\n"},
    {"CStrEqualsGeneralDate",
     "d = #3/5/2001 14:07:09#\nWScript.Echo CStr(d) = FormatDateTime(d, 0), CStr(d)\n"
     "d = CDate(-1.25)\nWScript.Echo CStr(d) = FormatDateTime(d, 0), CStr(d)\n",
     "True 3/5/2001 2:07:09 PM\nTrue 12/29/1899 6:00:00 AM\n"},
    {"MonthNamesInImplicitConversion",
     "WScript.Echo DateDiff(\"d\", \"March 5, 2001\", #3/7/2001#), Year(\"5 March 2001\"), #March 5, 2001# = CDate(\"3/5/2001\")\n"
     "d = #3/1/2001#\nWScript.Echo d < \"April 2, 2001\", IsDate(\"Mar 5, 2001 10:30 PM\")\n",
     "2 2001 True\nTrue True\n"},
    {"TextRoundTrip", "d = CDate(\"12/29/1899 6:00:00 AM\")\nWScript.Echo CDbl(d), CDate(CStr(d)) = d\n", "-1.25 True\n"},
};

const Case kDynamic[] = {
    {"ExecuteSeesLocals",
     "Sub S()\n Dim v : v = 1\n Execute \"v = v + 41\"\n WScript.Echo v\nEnd Sub\nS\n", "42\n"},
    {"ExecuteGlobalDefinesGlobals",
     "ExecuteGlobal \"Dim g : g = 7 : Function Twice(n) : Twice = n * 2 : End Function\"\nWScript.Echo g, Twice(g)\n",
     "7 14\n"},
    {"EvalExpression", "x = 4\nWScript.Echo Eval(\"x * 2 + 1\"), Eval(\"x = 4\")\n", "9 True\n"},
};

// What an assignment target or a ByRef argument stands for: evaluated once, elements
// of unshared arrays, arrays locked while an element is lent, properties with arguments.
const char kGridClass[] =
    "Class Grid\n Private cells(2, 2)\n Public Child, Items\n"
    " Public Default Property Get Cell(i, j) : Cell = cells(i, j) : End Property\n"
    " Public Property Let Cell(i, j, v) : cells(i, j) = v : End Property\n"
    " Public Property Set Link(o) : Set Child = o : End Property\n"
    " Sub Fill : Cell(1, 2) = \"in\" : Items = Array(1, 2, 3) : End Sub\nEnd Class\n"
    "Set g = New Grid\nFunction Self : Set Self = g : End Function\n";
const std::string kPlaceScripts[] = {
    "Dim a(2), calls\nFunction F(x) : calls = calls + 1 : F = x : End Function\n"
    "Sub Add10(v) : v = v + 10 : End Sub\na(F(1)) = 1 : Add10 a(F(1))\nWScript.Echo a(1), calls\n",
    "Dim d() : ReDim d(2)\nSub Lent(v)\n On Error Resume Next\n ReDim d(5) : WScript.Echo Err.Number : Err.Clear\n"
    " Erase d : WScript.Echo Err.Number\n v = 7\nEnd Sub\nLent d(0)\nReDim Preserve d(3)\nWScript.Echo d(0), UBound(d)\n",
    "Sub Add10(v) : v = v + 10 : End Sub\nReDim b(1) : b(0) = 1 : c = b\nAdd10 b(0)\nWScript.Echo b(0), c(0)\n",
    std::string(kGridClass) +
        "g.Cell(0, 1) = \"out\" : g(2, 2) = \"dflt\" : g.Fill : Set g.Link = New Grid : g.Items(1) = 20\n"
        "Self()(0, 0) = \"expr\"\nWScript.Echo g.Cell(0, 1), g(2, 2), g(1, 2), g(0, 0), TypeName(g.Child), g.Items(1)\n",
    "ReDim d(2) : d(0) = \"a\"\nSub Grow : ReDim Preserve d(5) : d(5) = \"z\" : End Sub\n"
    "If True Then ReDim e(1)\nSub Fill : ReDim e(3) : e(3) = \"e\" : End Sub\n"
    "Grow : Fill : WScript.Echo UBound(d), d(0), d(5), UBound(e), e(3)\n",
    "On Error Resume Next\nLen = 5 : WScript.Echo Err.Number : Err.Clear\n"
    "x = 1 : x(0) = 2 : WScript.Echo Err.Number : Err.Clear\nSet n = Nothing : n(1) = 2 : WScript.Echo Err.Number\n",
};
const Case kPlaces[] = {
    {"ElementTargetsEvaluateTheirSubscriptsOnce", kPlaceScripts[0].c_str(), "11 2\n"},
    {"ByRefElementLocksItsArrayForTheCall", kPlaceScripts[1].c_str(), "10\n10\n7 3\n"},
    {"ByRefElementOfASharedArrayChangesOnlyTheCallersCopy", kPlaceScripts[2].c_str(), "11 1\n"},
    {"PropertiesAndDefaultMembersWithArgumentsAreAssigned", kPlaceScripts[3].c_str(), "out dflt in expr Grid 20\n"},
    {"MainCodeReDimDeclaresTheGlobalThatProceduresResize", kPlaceScripts[4].c_str(), "5 a z 3 e\n"},
    {"TargetsThatAreNoPlaces", kPlaceScripts[5].c_str(), "501\n13\n424\n"},
    // One assignment to each kind of target: a local, a ByRef parameter, an element of a
    // local and of a global array, an undeclared name in a procedure (a local of its
    // own), a local of the procedure that ran Execute, a field, a property named bare
    // inside its class, a member inside With, a global.
    {"EveryKindOfTargetIsAssigned",
     "Class K\n Public F\n Private p_\n Public Property Let P(v) : p_ = v * 10 : End Property\n"
     " Public Property Get P : P = p_ : End Property\n Public Sub Fill() : F = 1 : P = 2 : End Sub\nEnd Class\n"
     "Sub Run(ByRef r)\n Dim a(1), loc\n loc = 3 : r = 4 : a(1) = 5 : own = 6\n Execute \"loc = loc + 100\"\n"
     " WScript.Echo loc, r, a(1), own\nEnd Sub\n"
     "Dim g, arr(2), o\nSet o = New K\no.Fill\nWith o : .F = .F + 7 : End With\ng = 1 : Run g : arr(2) = 9\n"
     "WScript.Echo o.F, o.P, g, arr(2), TypeName(own)\n",
     "103 4 5 6\n8 20 4 9 Empty\n"},
};

// Operators whose operands are read where they live: a local, a ByRef and a ByVal
// parameter, a field, a global, a variable of the procedure that ran Execute, a nested
// operator's result, with the subtype promotion, Double arithmetic and the order of
// evaluation every operand shape keeps.
const Case kOperandShapes[] = {
    {"PromotionWithFieldsAndParameters",
     "Class C\n Private f_, g_\n Private Sub Class_Initialize : f_ = 32767 : g_ = 2147483647 : End Sub\n"
     " Function Sum(n, ByVal m)\n Sum = Array(f_ + n, TypeName(f_ + n), f_ * m, TypeName(f_ * m), g_ + n, "
     "TypeName(g_ + n), n + f_ * m)\n End Function\nEnd Class\n"
     "Set o = New C\na = 1 : b = 2\nWScript.Echo Join(o.Sum(a, b), \" \")\n",
     "32768 Long 65534 Long 2147483648 Double 65535\n"},
    {"PromotionWithGlobals",
     "Dim i, l\ni = 32767 : l = 2147483647\n"
     "WScript.Echo i + 1, TypeName(i + 1), TypeName(i - 1), l + 1, TypeName(l + 1), TypeName(-l - 1), i * i, "
     "TypeName(i * i), l * l\n",
     "32768 Long Integer 2147483648 Double Long 1073676289 Long 4.61168601413242E+18\n"},
    {"NestedOperatorsKeepSubtypes",
     "Dim s, i\ns = 32000 : i = 5\nWScript.Echo (s + (i Mod 7) * 300 + (i \\ 5)) Mod 100003, TypeName(s + (i Mod 7) * 300), "
     "TypeName((i Mod 7) * 3), ((s * 2) * 2) * 2\n",
     "33501 Long Integer 256000\n"},
    {"DoubleWithIntegerOperands",
     "Dim x, n\nx = 0.5 : n = 3\nWScript.Echo x * n, TypeName(x * n), n - x, x + 1, TypeName(n + x), x * 0.999 + 1, "
     "x > n, x < n, n = 3.0, x <> 0.5\n",
     "1.5 Double 2.5 1.5 Double 1.4995 False True True False\n"},
    {"DoubleComparisonsAsConditions",
     "Sub Check(ByVal x, y)\n If x > y Then WScript.Echo \"gt\" Else WScript.Echo \"le\"\n"
     " If x = 2 Then WScript.Echo \"two\"\n Do While x < 4 : x = x + 0.75 : Loop\n WScript.Echo x\nEnd Sub\n"
     "Check 2.0, 1\nCheck 1, 1.5\n",
     "gt\ntwo\n4.25\nle\n4\n"},
    {"OuterSlotsInExecute",
     "Sub Run()\n Dim a, b\n a = 32767 : b = 0.25\n Execute \"c = a + 1 : d = b * a : e = a > b\"\n"
     " WScript.Echo c, TypeName(c), d, e\nEnd Sub\nRun\n",
     "32768 Long 8191.75 True\n"},
    {"LeftOperandReadBeforeTheRightOneRuns",
     "Dim x\nFunction Bump() : x = 100 : Bump = 1 : End Function\n"
     "Class C\n Public f\n Function Go() : f = 5 : Go = f + Me.Bump2() : End Function\n"
     " Function Bump2() : f = 50 : Bump2 = 1 : End Function\nEnd Class\n"
     "x = 1\nWScript.Echo x + Bump(), x\nSet o = New C\nWScript.Echo o.Go(), o.f\n",
     "2 100\n6 50\n"},
    {"TreesOfOperatorsOnOtherSubtypes",
     "Dim a, b, e, t, n\na = 4.6 : b = 1.5 : t = \"3\" : n = 7\n"
     "WScript.Echo (a \\ b) + 1, (a Mod b) * 2, (e + 1) * 2, (t + 1) * 2, TypeName((t + 1) * 2), (n * 2 > a) = True, "
     "(n \\ 2) * b\n",
     "3 2 2 8 Double True 4.5\n"},
    {"GlobalThatIsAFunction",
     "Function Two() : Two = 2 : End Function\nDim v : v = 3\nWScript.Echo v * Two, Two + v, Two < v\n", "6 5 True\n"},
    {"EmptyNullAndTextOperands",
     "Class C\n Public e, n, t\n Sub Class_Initialize : n = Null : t = \"4\" : End Sub\n"
     " Function Go(k) : Go = Array(e + k, IsNull(n + k), t + k, t * k, TypeName(e + k)) : End Function\nEnd Class\n"
     "Set o = New C\nWScript.Echo Join(o.Go(2), \" \")\n",
     "2 True 6 8 Integer\n"},
};

// Calls of script class members: straight into the method's frame when the member is a
// method taking the arguments given, through the general path otherwise.
const Case kMemberCalls[] = {
    {"ByRefArgumentsOfAMethod",
     "Class C\n Sub Inc(a, ByVal b) : a = a + 1 : b = b + 1 : End Sub\nEnd Class\n"
     "Set o = New C\nDim x, y, arr(1)\nx = 1 : y = 1 : arr(1) = 5\no.Inc x, y\no.Inc arr(1), arr(1)\no.Inc (x), y\nCall o.Inc(y, x)\n"
     "WScript.Echo x, y, arr(1)\n",
     "2 2 6\n"},
    {"ObjectReleasedWhileArgumentsAreEvaluated",
     "Class C\n Public tag\n Function Show(v) : Show = tag & v : End Function\n"
     " Sub Class_Terminate : WScript.Echo \"gone \" & tag : End Sub\nEnd Class\n"
     "Function Drop() : Set o = Nothing : Drop = \"!\" : End Function\n"
     "Set o = New C\no.tag = \"a\"\nWScript.Echo o.Show(Drop())\nWScript.Echo TypeName(o)\n",
     "gone a\na!\nNothing\n"},
    {"PrivateMethodThroughMe",
     "Class C\n Private Function Secret(n) : Secret = n * 2 : End Function\n"
     " Function Open(n) : Open = Me.Secret(n) + Secret(n) : End Function\nEnd Class\n"
     "Set o = New C\nWScript.Echo o.Open(4)\n",
     "16\n"},
    {"PropertyGetSubAndFieldAsMembers",
     "Class C\n Public f\n Private n_\n Property Get N : N = n_ : End Property\n Property Let N(v) : n_ = v : End Property\n"
     " Sub Add(k) : n_ = n_ + k : End Sub\n Function Twice() : Twice = n_ * 2 : End Function\nEnd Class\n"
     "Set o = New C\no.N = 3\no.Add 4\no.f = o.N + o.Twice\nWScript.Echo o.N, o.Twice(), o.f, TypeName(o.Add(1)), o.N\n",
     "7 14 21 Empty 8\n"},
    {"MethodOfAnotherInstanceFromAMethod",
     "Class Counter\n Private c_\n Sub Add(n) : c_ = c_ + n : End Sub\n Property Get Count : Count = c_ : End Property\nEnd Class\n"
     "Class Tally\n Private sum_\n Function Take(c, n)\n c.Add n\n sum_ = sum_ + c.Count\n Take = sum_\n End Function\nEnd Class\n"
     "Set c = New Counter\nSet t = New Tally\nFor i = 1 To 4 : r = t.Take(c, i) : Next\nWScript.Echo c.Count, r\n",
     "10 20\n"},
    {"RecursiveMethod",
     "Class Maths\n Function Fact(n)\n If n <= 1 Then Fact = 1 Else Fact = n * Me.Fact(n - 1)\n End Function\nEnd Class\n"
     "Set f = New Maths\nWScript.Echo f.Fact(5), f.Fact(13), TypeName(f.Fact(13))\n",
     "120 6227020800 Double\n"},
};

// Member calls the general path refuses, whatever shape the call has.
const FailCase kMemberCallFailures[] = {
    {"PrivateMethodFromOutside", "Class C\n Private Function P(n) : P = n : End Function\nEnd Class\nSet o = New C\n"
     "WScript.Echo \"ran\"\nWScript.Echo o.P(1)\n", "ran\n", 438, false},
    {"PrivateSubFromOutside", "Class C\n Private Sub P() : End Sub\nEnd Class\nSet o = New C\no.P\n", "", 438, false},
    {"TooManyArguments", "Class C\n Function F(n) : F = n : End Function\nEnd Class\nSet o = New C\n"
     "WScript.Echo \"ran\"\nWScript.Echo o.F(1, 2)\n", "ran\n", 450, false},
    {"TooFewArguments", "Class C\n Sub S(a, b) : End Sub\nEnd Class\nSet o = New C\no.S 1\n", "", 450, false},
    {"ArgumentCountChecked", "Class C\n Property Get P : P = 1 : End Property\nEnd Class\nSet o = New C\nWScript.Echo o.P(2)\n", "", 450, false},
    {"DoubleOverflowInAMethod", "Class C\n Function F(x) : F = x * x : End Function\nEnd Class\nSet o = New C\nWScript.Echo o.F(1E200)\n",
     "", 6, false},
    {"ZeroDivisorInATree", "a = 5 : b = 0\nWScript.Echo \"ran\"\nWScript.Echo (a \\ b) + 1\n", "ran\n", 11, false},
    {"DoubleOverflowInATree", "x = 1E300\nWScript.Echo \"ran\"\nWScript.Echo (x * x) + 1\n", "ran\n", 6, false},
    {"GlobalDoubleOverflow", "Dim x\nx = 1E308\nWScript.Echo \"ran\"\nWScript.Echo x + x\n", "ran\n", 6, false},
};

// Calls of script procedures: arguments computed straight into the new frame, ByRef
// array elements locked for the call and unlocked however it ends (an error inside, a
// call refused as too deep, a call made while the arguments of another are evaluated),
// and Me held while its method runs.
const Case kCallFrames[] = {
    {"ComputedArgumentsPromoteAtTheBoundaries",
     "Function T(v) : T = TypeName(v) & \" \" & v : End Function\n"
     "Function W(n) : W = T(n * 2) & \"|\" & T(n - n) & \"|\" & T(n + 0.5) : End Function\n"
     "i = 32767 : l = 2147483647 : d = 1.5 : s = \"4\"\n"
     "WScript.Echo T(i + 1), T(l + 1), T(d - 1), T(s - 1), T(e - 1), T(i - 1), T(2), T(\"x\"), T(True + 1)\n"
     "WScript.Echo W(20000), W(i)\n",
     "Long 32768 Double 2147483648 Double 0.5 Double 3 Integer -1 Integer 32766 Integer 2 String x Integer 0\n"
     "Long 40000|Integer 0|Double 20000.5 Long 65534|Integer 0|Double 32767.5\n"},
    {"ComputedArgumentIsAValueAndAnOverflowInOneLeavesNoFrame",
     "Sub Inc(a) : a = a + 1 : End Sub\nx = 1 : Inc x + 0 : Inc x : Inc (x) : WScript.Echo x\n"
     "Function F(v) : F = v + 1 : End Function\nOn Error Resume Next\ny = 1E200\nr = F(y * y)\n"
     "WScript.Echo Err.Number, IsEmpty(r)\nErr.Clear\nWScript.Echo F(3)\n",
     "2\n6 True\n4\n"},
    {"ElementUnlockedAfterAnErrorInTheCallee",
     "Sub Fail(v) : v = 7 : Err.Raise 5 : End Sub\nReDim a(2)\nOn Error Resume Next\nFail a(1)\n"
     "WScript.Echo Err.Number, a(1)\nErr.Clear\nReDim a(5)\nWScript.Echo Err.Number, UBound(a)\n",
     "5 7\n0 5\n"},
    {"ElementUnlockedAfterACallRefusedAsTooDeep",
     "Function Deep(n, v) : Deep = Deep(n + 1, v) : End Function\nReDim b(1)\nOn Error Resume Next\n"
     "x = Deep(0, b(0))\nWScript.Echo Err.Number\nErr.Clear\nReDim b(3)\nWScript.Echo Err.Number, UBound(b)\n",
     "28\n0 3\n"},
    {"ElementsLentByACallInsideAnotherCallsArguments",
     "ReDim a(2)\nSub Bump(v) : v = v + 10 : End Sub\nFunction Idx() : Bump a(1) : Idx = 2 : End Function\n"
     "Sub Two(x, y) : x = x + 1 : y = y + 2 : End Sub\nTwo a(0), a(Idx())\nWScript.Echo a(0), a(1), a(2)\n"
     "ReDim Preserve a(4)\nWScript.Echo UBound(a), a(2)\n",
     "1 10 2\n4 2\n"},
    {"MeReleasedWhenItsMethodIsRefusedAsTooDeep",
     "Class C\n Function R(n) : R = Me.R(n + 1) : End Function\n Sub Class_Terminate : WScript.Echo \"end\" : End Sub\n"
     "End Class\nSet o = New C\nOn Error Resume Next\nx = o.R(0)\nWScript.Echo Err.Number\nSet o = Nothing\n"
     "WScript.Echo \"after\"\n",
     "28\nend\nafter\n"},
    {"MemberStatementsOfFieldsAndHostObjects",
     "Class C\n Public f\n Sub Class_Initialize : f = Array(4, 5, 6) : End Sub\n Sub Add(n) : f(0) = f(0) + n : End Sub\n"
     "End Class\nSet o = New C\nSet d = CreateObject(\"Scripting.Dictionary\")\nd.Add \"k\", 1\no.Add 2\n"
     "WScript.Echo o.f(1), d.Item(\"k\"), o.f(0), d.Count\n",
     "5 1 6 1\n"},
};

const FailCase kCallFailures[] = {
    {"SubStatementWithTooFewArguments", "Sub S(a, b) : End Sub\nWScript.Echo \"ran\"\nS 1\n", "ran\n", 450, false},
    {"FunctionWithTooManyArguments", "Function F(a) : F = a : End Function\nWScript.Echo \"ran\"\nx = F(1, 2)\n", "ran\n",
     450, false},
};

INSTANTIATE_TEST_SUITE_P(CallFrames, Semantics, ::testing::ValuesIn(kCallFrames),
                         [](const auto& i) { return std::string(i.param.name); });
INSTANTIATE_TEST_SUITE_P(CallFrames, SemanticFailures, ::testing::ValuesIn(kCallFailures),
                         [](const auto& i) { return std::string(i.param.name); });

// Dictionaries reached straight from a variable (`d(k)`, `d(k) = v`, `d.Exists(k)`,
// `d.Item(k)`): the key is evaluated before the variable is read again, a key's code may
// replace what the variable holds, errors and Class_Terminate come as on any other call;
// and For Each bodies of one statement with Exit, errors resumed and a changed collection.
const Case kDictionaryCalls[] = {
    {"KeyComputedByCodeThatReassignsTheVariable",
     "Set a = CreateObject(\"Scripting.Dictionary\") : a(\"k1\") = \"from a\"\n"
     "Set b = CreateObject(\"Scripting.Dictionary\") : b(\"k1\") = \"from b\"\n"
     "Set d = a\n"
     "Function F() : Set d = b : F = 1 : End Function\n"
     "WScript.Echo d(\"k\" & F())\n"
     "Set d = a\n"
     "d(\"k\" & F()) = \"new\"\n"
     "WScript.Echo a(\"k1\"), b(\"k1\"), a.Count, b.Count\n",
     "from b\n"
     "from a new 1 1\n"},
    {"KeyComputedByCodeThatPutsAnArrayThere",
     "Set d = CreateObject(\"Scripting.Dictionary\")\n"
     "Function G() : d = Array(10, 20) : G = 1 : End Function\n"
     "WScript.Echo d(0 + G())\n"
     "Set d = CreateObject(\"Scripting.Dictionary\")\n"
     "d(0 + G()) = 5\n"
     "WScript.Echo d(0), d(1)\n",
     "20\n"
     "10 5\n"},
    {"KeyComputedByCodeThatDropsTheDictionary",
     "Set d = CreateObject(\"Scripting.Dictionary\")\n"
     "Function H() : Set d = Nothing : H = 1 : End Function\n"
     "On Error Resume Next\n"
     "x = d(0 + H())\n"
     "WScript.Echo Err.Number, TypeName(d)\n"
     "Err.Clear\n"
     "Set d = CreateObject(\"Scripting.Dictionary\")\n"
     "d(0 + H()) = 1\n"
     "WScript.Echo Err.Number, TypeName(d)\n",
     "424 Nothing\n"
     "424 Nothing\n"},
    {"CountingThroughByRefAndByValParameters",
     "Sub Bump(dd, k) : dd(k) = dd(k) + 1 : End Sub\n"
     "Function Count(ByVal dd, ByRef k) : Count = dd(k & \"\") : End Function\n"
     "Set d = CreateObject(\"Scripting.Dictionary\")\n"
     "For Each w In Split(\"a b a c a b\", \" \")\n"
     "  If d.Exists(w) Then Bump d, w Else d.Add w, 1\n"
     "Next\n"
     "WScript.Echo d(\"a\"), d(\"b\"), d(\"c\"), Count(d, \"a\"), d.Item(\"b\"), d.Count\n"
     "x = d(\"zz\") : y = d.Item(\"yy\")\n"
     "WScript.Echo d.Count, d.Exists(\"zz\"), d.Exists(\"yy\"), IsEmpty(x), IsEmpty(y), TypeName(d(1))\n"
     "d(1) = \"one\" : d(2.5) = \"two\"\n"
     "WScript.Echo d(1.0), d(CLng(1)), d(CByte(1)), d(5 / 2), d.Exists(1 + 0), d.Count\n",
     "3 2 1 3 2 3\n"
     "5 True True True True Empty\n"
     "one one one two True 7\n"},
    {"ArrayAsKeyIsError5",
     "Set d = CreateObject(\"Scripting.Dictionary\")\n"
     "arr = Array(1)\n"
     "On Error Resume Next\n"
     "d(arr) = 1\n"
     "WScript.Echo Err.Number : Err.Clear\n"
     "x = d(arr)\n"
     "WScript.Echo Err.Number : Err.Clear\n"
     "x = d.Exists(arr)\n"
     "WScript.Echo Err.Number : Err.Clear\n"
     "x = d.Item(arr)\n"
     "WScript.Echo Err.Number, d.Count : Err.Clear\n"
     "d.Add \"a\", 1\n"
     "WScript.Echo d.Exists(arr), Err.Number\n",
     "5\n"
     "5\n"
     "0\n"
     "5 0\n"},
    {"ReplacedItemTerminatesAndDropsTheDictionary",
     "Class T\n"
     "  Public Name\n"
     "  Private Sub Class_Terminate : Set d = Nothing : WScript.Echo \"bye \" & Name : End Sub\n"
     "End Class\n"
     "Set d = CreateObject(\"Scripting.Dictionary\")\n"
     "Set o = New T : o.Name = \"one\"\n"
     "Set d(\"k\" & 1) = o\n"
     "Set o = Nothing\n"
     "d(\"k1\") = 2\n"
     "WScript.Echo TypeName(d)\n"
     "Set d = CreateObject(\"Scripting.Dictionary\")\n"
     "Set o = New T : o.Name = \"two\"\n"
     "d.Add \"x\", o\n"
     "Set o = Nothing\n"
     "k = \"x\"\n"
     "d(k) = 3\n"
     "WScript.Echo TypeName(d)\n",
     "bye one\n"
     "Nothing\n"
     "bye two\n"
     "Nothing\n"},
    {"TextModeWithElementsAndWith",
     "Set d = CreateObject(\"Scripting.Dictionary\")\n"
     "d.CompareMode = 1\n"
     "d(\"Ab\") = 1 : d(\"AB\") = d(\"aB\") + 1\n"
     "k = \"ab\"\n"
     "WScript.Echo d.Exists(k), d(k), d.Count, d.Exists(u), d.Item(k & \"\")\n"
     "Dim e(2)\n"
     "Set e(1) = d\n"
     "e(1)(\"ab\") = 7\n"
     "WScript.Echo d(\"AB\"), e(1)(\"Ab\")\n"
     "With d\n"
     "  .Item(\"w\") = 4\n"
     "  WScript.Echo .Exists(\"w\"), .Item(\"w\"), .Count\n"
     "End With\n",
     "True 2 1 False 2\n"
     "7 7\n"
     "True 4 2\n"},
    {"MemberKeyComputedByCodeThatDropsTheVariable",
     "Class T\n"
     "  Public Name\n"
     "  Private Sub Class_Terminate : WScript.Echo \"bye \" & Name : End Sub\n"
     "End Class\n"
     "Set d = CreateObject(\"Scripting.Dictionary\")\n"
     "Set o = New T : o.Name = \"held\"\n"
     "d.Add \"k1\", o : d.Add 1, \"one\"\n"
     "Set o = Nothing\n"
     "Function H() : Set d = Nothing : H = 1 : End Function\n"
     "WScript.Echo d.Item(\"k\" & H()).Name\n"
     "WScript.Echo TypeName(d)\n"
     "Set d = CreateObject(\"Scripting.Dictionary\")\n"
     "d.Add 1, \"one\"\n"
     "WScript.Echo d.Exists(0 + H()), TypeName(d)\n"
     "Set d = CreateObject(\"Scripting.Dictionary\")\n"
     "On Error Resume Next\n"
     "x = d.Nope(1)\n"
     "WScript.Echo Err.Number\n"
     "Err.Clear\n"
     "x = d.Item()\n"
     "WScript.Echo Err.Number\n"
     "Err.Clear\n"
     "x = d.Exists(1, 2)\n"
     "WScript.Echo Err.Number\n"
     "Err.Clear\n"
     "Set n = Nothing\n"
     "x = n.Exists(1)\n"
     "WScript.Echo Err.Number\n",
     "bye held\n"
     "held\n"
     "Nothing\n"
     "True Nothing\n"
     "438\n"
     "450\n"
     "450\n"
     "424\n"},
    {"ForEachBodiesOfOneStatement",
     "a = Array(1, 2, 3)\n"
     "For Each v In a\n"
     "  a(1) = a(1) & \"x\"\n"
     "Next\n"
     "For Each v In a : s = s & v : Next\n"
     "WScript.Echo s, a(1), v\n"
     "For Each v In a\n"
     "  Exit For\n"
     "Next\n"
     "WScript.Echo v\n"
     "On Error Resume Next\n"
     "For Each v In Array(1, 0, 2)\n"
     "  x = x + 10 \\ v\n"
     "Next\n"
     "WScript.Echo x, Err.Number\n"
     "On Error GoTo 0\n"
     "Set d = CreateObject(\"Scripting.Dictionary\")\n"
     "d.Add \"p\", 1 : d.Add \"q\", 2 : d.Add \"r\", 3\n"
     "For Each k In d\n"
     "  d.Remove k\n"
     "Next\n"
     "WScript.Echo d.Count, k\n"
     "Function Find(list, what)\n"
     "  Find = -1\n"
     "  For Each v In list\n"
     "    If v = what Then Find = v : Exit Function\n"
     "  Next\n"
     "End Function\n"
     "WScript.Echo Find(Array(4, 5, 6), 5), Find(Array(4), 9)\n",
     "12xxx3 2xxx 3\n"
     "1\n"
     "15 11\n"
     "0 r\n"
     "5 -1\n"},
};

INSTANTIATE_TEST_SUITE_P(DictionaryCalls, Semantics, ::testing::ValuesIn(kDictionaryCalls),
                         [](const auto& i) { return std::string(i.param.name); });

// Trees of number operators run as flat steps, elements of array variables read and
// written in place, and Select Case over literal Cases: promotion at the boundaries, a
// tree that gives up, code that changes what the fast path would have read.
const Case kNumberTreesAndElements[] = {
    // A subscript whose code puts a dictionary where the array was: the subscript runs
    // once, and the assignment goes to what the name holds after it.
    {"SubscriptThatReplacesTheArrayRunsOnce",
     "Dim a, n\n"
     "Function F() : n = n + 1 : Set a = CreateObject(\"Scripting.Dictionary\") : F = 1 : End Function\n"
     "Function G() : n = n + 1 : Set a = CreateObject(\"Scripting.Dictionary\") : G = \"k\" : End Function\n"
     "a = Array(1, 2, 3) : n = 0\n"
     "a(F()) = 5\n"
     "WScript.Echo n, a(1), a.Count\n"
     "a = Array(1, 2, 3) : n = 0\n"
     "a(G()) = 5\n"
     "WScript.Echo n, a(\"k\"), a.Count\n"
     "a = Array(1, 2, 3) : n = 0\n"
     "a(F() + 1) = 7\n"
     "WScript.Echo n, a(2), a.Count\n",
     "1 5 1\n"
     "1 5 1\n"
     "1 7 1\n"},
    {"FlatTreesPromoteAtEveryStep",
     "Dim a, b, c\n"
     "a = 32767 : b = 2\n"
     "c = (a + 1) * b - (a \\ b)\n"
     "WScript.Echo c, TypeName(c)\n"
     "c = ((a + b) * (a - b)) + ((a * b) - (b * b))\n"
     "WScript.Echo c, TypeName(c)\n"
     "c = (b * 3 + (b - 1)) Mod 5\n"
     "WScript.Echo c, TypeName(c)\n"
     "c = ((a * b) * (a * b)) * (b + (a * a))\n"
     "WScript.Echo c, TypeName(c)\n",
     "49153 Long\n"
     "1073741815 Long\n"
     "2 Integer\n"
     "4.61112310283266E+18 Double\n"},
    {"FlatTreesGiveUpToTheGeneralPath",
     "Dim x, y, z, b\n"
     "On Error Resume Next\n"
     "x = \"5\" : b = 3\n"
     "y = (x + 1) * 2\n"
     "WScript.Echo y, TypeName(y)\n"
     "y = (b + Empty) * 2\n"
     "WScript.Echo y, TypeName(y)\n"
     "z = 7\n"
     "z = (b \\ (b - b)) + 1\n"
     "WScript.Echo Err.Number, z\n"
     "Err.Clear\n"
     "x = 1E308\n"
     "z = (x * 10) + 1\n"
     "WScript.Echo Err.Number, z\n"
     "Err.Clear\n"
     "x = 2.5\n"
     "z = (x \\ 2) + (x Mod 2)\n"
     "WScript.Echo z, TypeName(z)\n"
     "z = (b > 2) + 1\n"
     "WScript.Echo z, TypeName(z)\n",
     "12 Double\n"
     "6 Integer\n"
     "11 7\n"
     "6 7\n"
     "1 Long\n"
     "0 Integer\n"},
    {"ElementsReadAndWrittenInPlace",
     "Dim a(4), b, i, k\n"
     "For i = 0 To 4 : a(i) = i * 10 : Next\n"
     "i = 3\n"
     "WScript.Echo a(i - 1), a(i * 0.5), a(2.5), a(1.5)\n"
     "If a(i) > a(i - 1) Then WScript.Echo \"up\"\n"
     "k = \"2\"\n"
     "WScript.Echo a(k), a(k) < 30\n"
     "On Error Resume Next\n"
     "If a(i + 5) > 1 Then WScript.Echo \"in\"\n"
     "WScript.Echo Err.Number\n"
     "Err.Clear\n"
     "a(i + 5) = 1\n"
     "WScript.Echo Err.Number\n"
     "Err.Clear\n"
     "i = 7\n"
     "a(i) = 1\n"
     "WScript.Echo Err.Number\n"
     "On Error GoTo 0\n"
     "b = a\n"
     "i = 0\n"
     "a(i) = 99\n"
     "WScript.Echo a(0), b(0)\n"
     "Sub S(arr, n) : arr(n) = 7 : End Sub\n"
     "S a, 1\n"
     "WScript.Echo a(1)\n"
     "i = 1\n"
     "a(i) = \"t\" & a(i)\n"
     "WScript.Echo a(i), TypeName(a(i))\n",
     "20 20 20 20\n"
     "up\n"
     "20 True\n"
     "in\n"
     "9\n"
     "9\n"
     "9\n"
     "99 0\n"
     "7\n"
     "t7 String\n"},
    {"SelectOverLiteralCases",
     "Class D\n"
     "  Public n\n"
     "  Public Default Property Get V() : n = n + 1 : V = n : End Property\n"
     "End Class\n"
     "Dim o, v, w, a()\n"
     "ReDim a(2)\n"
     "Set o = New D : o.n = 0\n"
     "Select Case o\n"
     "  Case 3 : WScript.Echo \"three\"\n"
     "  Case 2 : WScript.Echo \"two\"\n"
     "  Case 4 : WScript.Echo \"four\"\n"
     "  Case Else : WScript.Echo \"else\"\n"
     "End Select\n"
     "WScript.Echo o.n\n"
     "v = 1\n"
     "Select Case v\n"
     "  Case 1 : v = 2 : WScript.Echo \"one\"\n"
     "  Case 2 : WScript.Echo \"two\"\n"
     "End Select\n"
     "v = 1\n"
     "Select Case v\n"
     "  Case \"1\" : WScript.Echo \"text one\"\n"
     "  Case Else : WScript.Echo \"not text\"\n"
     "End Select\n"
     "Select Case w\n"
     "  Case 0 : WScript.Echo \"empty is 0\"\n"
     "  Case \"\" : WScript.Echo \"empty is text\"\n"
     "End Select\n"
     "a(0) = \"b\" : a(1) = 2.0\n"
     "Select Case a(0)\n"
     "  Case \"a\", \"b\" : ReDim a(0) : WScript.Echo \"b\", UBound(a)\n"
     "  Case \"b\" : WScript.Echo \"again\"\n"
     "End Select\n"
     "a(0) = 2\n"
     "Select Case a(0)\n"
     "  Case 1.5, 2 : WScript.Echo \"two\"\n"
     "End Select\n"
     "v = 32768\n"
     "Select Case v\n"
     "  Case 32767 : WScript.Echo \"no\"\n"
     "  Case 32768 : WScript.Echo \"long\"\n"
     "End Select\n",
     "two\n"
     "2\n"
     "one\n"
     "not text\n"
     "empty is 0\n"
     "b 0\n"
     "two\n"
     "long\n"},
    {"SubscriptThatChangesTheArray",
     "Class K\n"
     "  Public Default Property Get V() : arr = 5 : V = 0 : End Property\n"
     "End Class\n"
     "Dim arr(), o\n"
     "ReDim arr(1)\n"
     "arr(0) = 3\n"
     "Set o = New K\n"
     "On Error Resume Next\n"
     "If arr(o) > 1 Then WScript.Echo \"in\"\n"
     "WScript.Echo Err.Number, arr\n",
     "in\n"
     "13 5\n"},
    {"TreeDeeperThanTheFlatStack",
     "Function F(n)\n"
     " Dim r\n"
     " r = (n * (n + (n * (n + (n * (n + (n * (n + (n * (n + (n * (n + (n * (n + (n * (n + (n * (n + (n * (n + n))))))))))))))))))))\n"
     " F = Array(r, TypeName(r))\n"
     "End Function\n"
     "WScript.Echo Join(F(1), \" \"), Join(F(5), \" \"), Join(F(40), \" \")\n",
     "11 Integer 109863275 Long 8.49615425641026E+17 Double\n"},
    {"DivisionByMinusOneLeavesTheRange",
     "Dim l, m, n, r\n"
     "l = CLng(\"-2147483648\") : m = -1 : n = CInt(-32768)\n"
     "r = l \\ m\n"
     "WScript.Echo r, TypeName(r), l Mod m, TypeName(l Mod m)\n"
     "r = (l \\ m) + (n \\ m)\n"
     "WScript.Echo r, TypeName(r), n \\ m, TypeName(n \\ m), (n Mod m) + 0, TypeName(n Mod m)\n"
     "r = (l + 1) \\ (m * 1) - 7 Mod (m - 2)\n"
     "WScript.Echo r, TypeName(r), -7 \\ 2, -7 Mod 2, 7 Mod -2\n",
     "2147483648 Double 0 Long\n"
     "2147516416 Double 32768 Long 0 Integer\n"
     "2147483646 Long -3 -1 1\n"},
};

INSTANTIATE_TEST_SUITE_P(NumberTreesAndElements, Semantics, ::testing::ValuesIn(kNumberTreesAndElements),
                         [](const auto& i) { return std::string(i.param.name); });
INSTANTIATE_TEST_SUITE_P(OperandShapes, Semantics, ::testing::ValuesIn(kOperandShapes),
                         [](const auto& i) { return std::string(i.param.name); });
INSTANTIATE_TEST_SUITE_P(MemberCalls, Semantics, ::testing::ValuesIn(kMemberCalls),
                         [](const auto& i) { return std::string(i.param.name); });
INSTANTIATE_TEST_SUITE_P(MemberCalls, SemanticFailures, ::testing::ValuesIn(kMemberCallFailures),
                         [](const auto& i) { return std::string(i.param.name); });
INSTANTIATE_TEST_SUITE_P(Arithmetic, Semantics, ::testing::ValuesIn(kArithmetic),
                         [](const auto& i) { return std::string(i.param.name); });
INSTANTIATE_TEST_SUITE_P(NullAndComparison, Semantics, ::testing::ValuesIn(kNullAndComparison),
                         [](const auto& i) { return std::string(i.param.name); });
INSTANTIATE_TEST_SUITE_P(Procedures, Semantics, ::testing::ValuesIn(kProcedures),
                         [](const auto& i) { return std::string(i.param.name); });
INSTANTIATE_TEST_SUITE_P(Statements, Semantics, ::testing::ValuesIn(kStatements),
                         [](const auto& i) { return std::string(i.param.name); });
INSTANTIATE_TEST_SUITE_P(Arrays, Semantics, ::testing::ValuesIn(kArrays),
                         [](const auto& i) { return std::string(i.param.name); });
INSTANTIATE_TEST_SUITE_P(Classes, Semantics, ::testing::ValuesIn(kClasses),
                         [](const auto& i) { return std::string(i.param.name); });
INSTANTIATE_TEST_SUITE_P(Errors, Semantics, ::testing::ValuesIn(kErrors),
                         [](const auto& i) { return std::string(i.param.name); });
INSTANTIATE_TEST_SUITE_P(Dynamic, Semantics, ::testing::ValuesIn(kDynamic),
                         [](const auto& i) { return std::string(i.param.name); });
INSTANTIATE_TEST_SUITE_P(Places, Semantics, ::testing::ValuesIn(kPlaces),
                         [](const auto& i) { return std::string(i.param.name); });
INSTANTIATE_TEST_SUITE_P(Lifetimes, Semantics, ::testing::ValuesIn(kLifetimes),
                         [](const auto& i) { return std::string(i.param.name); });
INSTANTIATE_TEST_SUITE_P(Parsing, Semantics, ::testing::ValuesIn(kParsing),
                         [](const auto& i) { return std::string(i.param.name); });
INSTANTIATE_TEST_SUITE_P(Parsing, SemanticFailures, ::testing::ValuesIn(kParsingFailures),
                         [](const auto& i) { return std::string(i.param.name); });
INSTANTIATE_TEST_SUITE_P(ObjectRequired, SemanticFailures, ::testing::ValuesIn(kObjectRequired),
                         [](const auto& i) { return std::string(i.param.name); });
INSTANTIATE_TEST_SUITE_P(Conversions, Semantics, ::testing::ValuesIn(kConversions),
                         [](const auto& i) { return std::string(i.param.name); });
INSTANTIATE_TEST_SUITE_P(Dates, Semantics, ::testing::ValuesIn(kDates),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace turnavi::script::test
