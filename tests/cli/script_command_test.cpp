// turnavi-cli script FILE: output, exit codes, the error line and the locale's decimal
// separator, end to end through the built executable.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

namespace {

struct ScriptRun {
  int exitCode;
  QString out;
  QString err;
};

// `localeFolder`: where the C library finds locales not installed on the machine (LOCPATH).
ScriptRun runScriptFile(const QByteArray& text, const QString& locale = QStringLiteral("C"),
                        const QString& localeFolder = QString()) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("t.vbs"));
  QFile f(path);
  EXPECT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(text);
  f.close();
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.remove(QStringLiteral("LC_ALL"));
  env.remove(QStringLiteral("LANG"));
  env.insert(QStringLiteral("LC_NUMERIC"), locale);
  if (!localeFolder.isEmpty()) env.insert(QStringLiteral("LOCPATH"), localeFolder);
  p.setProcessEnvironment(env);
  p.start(QStringLiteral(TURNAVI_BIN_DIR "/turnavi-cli"), {QStringLiteral("script"), path});
  p.waitForFinished(30000);
  const int code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;  // -1: it crashed
  return {code, QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

TEST(ScriptCommand, EchoesJoinedArgumentsAndExitsZero) {
  const ScriptRun r = runScriptFile("WScript.Echo \"a\", 1, True, 2.5\nWScript.Echo\nWScript.Echo \"\xC4\x9F\"\n");
  EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_EQ(r.out, QStringLiteral("a 1 True 2.5\n\nğ\n"));
  EXPECT_TRUE(r.err.isEmpty());
}

TEST(ScriptCommand, UncaughtErrorStopsWithOneLineAndExitOne) {
  const ScriptRun r = runScriptFile("WScript.Echo \"before\"\nx = 1 / 0\nWScript.Echo \"after\"\n");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out, QStringLiteral("before\n"));
  EXPECT_EQ(r.err.count(u'\n'), 1);
  EXPECT_TRUE(r.err.contains(QLatin1String("t.vbs"))) << r.err.toStdString();
  EXPECT_TRUE(r.err.contains(QLatin1String("(2"))) << r.err.toStdString();
  EXPECT_TRUE(r.err.contains(QLatin1String("11"))) << r.err.toStdString();
  EXPECT_TRUE(r.err.contains(QLatin1String("Division by zero"))) << r.err.toStdString();
}

TEST(ScriptCommand, CompileErrorExitsOne) {
  const ScriptRun r = runScriptFile("WScript.Echo 1\nIf x Then\n");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(r.out.isEmpty());
  EXPECT_TRUE(r.err.contains(QLatin1String("t.vbs"))) << r.err.toStdString();
}

// One long flat expression used to overflow the compiler's stack before the script
// ran: now a compile error ("Out of stack space") and exit 1, not a crash.
TEST(ScriptCommand, LongFlatExpressionIsACompileErrorNotACrash) {
  QByteArray script = "WScript.Echo 1\nx = 1";
  for (int i = 0; i < 200000; ++i) script += " + 1";
  script += "\n";
  const ScriptRun r = runScriptFile(script);
  EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
  EXPECT_TRUE(r.out.isEmpty());
  EXPECT_TRUE(r.err.contains(QLatin1String("Out of stack space"))) << r.err.toStdString();
}

TEST(ScriptCommand, ScriptLibraryFunctionsAreGlobal) {
  const ScriptRun r = runScriptFile(
      "p = \"<b>A</b><b>B</b>\"\nWScript.Echo GetTokenData(p, \"<b>\", \"</b>\"), GetTokenData(p, \"<b>\", \"</b>\", False)\n"
      "WScript.Echo RemoveTags(\"<p>Hello <b>World</b></p>\"), Url2FileName(\"HTTP://Host/Dir/Page.asp?q=1\")\n");
  EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_EQ(r.out, QStringLiteral("A B\nHello World host-dir-page.asp-q-1.htm\n"));
}

TEST(ScriptCommand, DecimalSeparatorFollowsLcNumeric) {
  const QByteArray script = "WScript.Echo 1.5, CDbl(\"2\") / 4\n";
  EXPECT_EQ(runScriptFile(script, QStringLiteral("C")).out, QStringLiteral("1.5 0.5\n"));
  EXPECT_EQ(runScriptFile(script, QStringLiteral("en_US.UTF-8")).out, QStringLiteral("1.5 0.5\n"));
  EXPECT_EQ(runScriptFile(script, QStringLiteral("tr_TR.UTF-8")).out, QStringLiteral("1,5 0,5\n"));
}

// The C library's own Turkish locale, built into a folder of the test's (localedef), or
// an empty text when the machine cannot build it.
QString turkishLocaleFolder() {
  static QTemporaryDir dir;
  static const bool built = [] {
    QProcess p;
    p.start(QStringLiteral("localedef"), {QStringLiteral("-i"), QStringLiteral("tr_TR"), QStringLiteral("-f"),
                                          QStringLiteral("UTF-8"), dir.filePath(QStringLiteral("tr_TR.UTF-8"))});
    return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
  }();
  return built ? dir.path() : QString();
}

// Where the Turkish locale is installed, numbers in text still read with the comma
// (the number reader hands the C library a '.', which must not depend on its locale).
TEST(ScriptCommand, NumbersReadUnderAnInstalledTurkishLocale) {
  const QString folder = turkishLocaleFolder();
  if (folder.isEmpty()) GTEST_SKIP() << "localedef cannot build tr_TR.UTF-8 here";
  const QByteArray script =
      "WScript.Echo CDbl(\"1,5\") + 1, CDbl(\"2,75E1\"), CDbl(\"-0,125\") * 8, Round(2.675, 2), 1.5\n"
      "WScript.Echo IsNumeric(\"3,25\"), CLng(\"7,5\"), FormatNumber(1234.5, 1)\n";
  const ScriptRun r = runScriptFile(script, QStringLiteral("tr_TR.UTF-8"), folder);
  EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_EQ(r.out, QStringLiteral("2,5 27,5 -1 2,68 1,5\nTrue 8 1.234,5\n"));
}

// The HTML reader behind ParseHTML, whose library the program opens on first use:
// parsing, XPath, CSS selectors, attributes, text and serialising, end to end.
TEST(ScriptCommand, HtmlDocumentsWork) {
  const ScriptRun r = runScriptFile(
      "Set doc = ParseHTML(\"<ul><li class=r><a href='/x?a=1&amp;b=2'>One &amp; <b>two</b></a><li><a>Three</a></ul>\")\n"
      "For Each a In doc.SelectNodes(\"//li/a\")\n"
      "  WScript.Echo a.Text & \"|\" & a.GetAttribute(\"href\") & \"|\" & a.HasAttribute(\"href\")\n"
      "Next\n"
      "WScript.Echo doc.QuerySelector(\"li.r\").InnerHTML\n"
      "WScript.Echo doc.SelectNodes(\"//a\").Count, doc.QuerySelector(\"p\") Is Nothing\n");
  EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_EQ(r.out, QStringLiteral("One & two|/x?a=1&b=2|True\nThree||False\n"
                                  "<a href=\"/x?a=1&amp;b=2\">One &amp; <b>two</b></a>\n2 True\n"));
}

TEST(ScriptCommand, MissingFileIsReported) {
  QProcess p;
  p.start(QStringLiteral(TURNAVI_BIN_DIR "/turnavi-cli"), {QStringLiteral("script"), QStringLiteral("/nonexistent/x.vbs")});
  p.waitForFinished(30000);
  EXPECT_NE(p.exitCode(), 0);
  EXPECT_TRUE(QString::fromUtf8(p.readAllStandardError()).contains(QLatin1String("x.vbs")));
}

}  // namespace
