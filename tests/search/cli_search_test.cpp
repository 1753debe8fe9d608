// `turnavi-cli search` end to end: the built executable, its requests sent through
// http_proxy to an in-process copy of the local test server.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>

#include <QDir>
#include <QRegularExpression>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include "core/text_files.h"

#include "search/result_row.h"
#include "search_test_support.h"

namespace turnavi {
namespace {

using test::waitUntil;

struct CliRun {
  int exitCode = -1;
  QString out;
  QStringList errLines;
};

class CliSearchTest : public ::testing::Test {
 protected:
  CliSearchTest() : server_(test::sourcePath(QStringLiteral("data"))) { EXPECT_TRUE(server_.start(0)); }

  // Runs the CLI and keeps the event loop (and so the in-process server) turning until
  // it ends. `whileRunning` is called once the process has started.
  CliRun run(const QStringList& args, const std::function<void(QProcess&)>& whileRunning = {}) {
    return runCli(QStringList{QStringLiteral("search")} + args, whileRunning);
  }

  // Any command of the CLI. Its user data location is a folder of the test's own.
  CliRun runCli(const QStringList& args, const std::function<void(QProcess&)>& whileRunning = {}) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome_.path());
    env.insert(QStringLiteral("http_proxy"), proxy_.isEmpty() ? QStringLiteral("http://127.0.0.1:%1").arg(server_.port())
                                                               : proxy_);
    env.insert(QStringLiteral("https_proxy"), env.value(QStringLiteral("http_proxy")));
    // LeakSanitizer of this toolchain (GCC 12's, on glibc 2.36) sometimes reads a bogus
    // dynamic-TLS range of the dlopen'ed commands module when it stops the process at
    // exit, and dies ("Tracer caught signal 11"), whatever the program did; scanning
    // without the threads' TLS keeps the leak check of the rest.
    if (env.contains(QStringLiteral("LSAN_OPTIONS")))
      env.insert(QStringLiteral("LSAN_OPTIONS"), env.value(QStringLiteral("LSAN_OPTIONS")) + QStringLiteral(":use_tls=0"));
    env.remove(QStringLiteral("no_proxy"));
    env.remove(QStringLiteral("NO_PROXY"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(TURNAVI_BIN_DIR "/turnavi-cli"), args);
    EXPECT_TRUE(p.waitForStarted());
    if (whileRunning) whileRunning(p);
    EXPECT_TRUE(waitUntil([&] { return p.state() == QProcess::NotRunning; }, 60000));
    CliRun r;
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.errLines = QString::fromUtf8(p.readAllStandardError()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return r;
  }

  QString fixtureServer() const { return QString::number(server_.port()); }
  QString dataHome() const { return dataHome_.path(); }

  devserver::DevServer server_;
  QTemporaryDir dataHome_;
  QString proxy_;  // http_proxy of the runs when set; else the in-process server
};

TEST_F(CliSearchTest, PrintsTheSortedResultListAndOneStatusLinePerEngine) {
  const CliRun r = run({QStringLiteral("--engines"), QStringLiteral("google,dmoz"), QStringLiteral("kitap")});
  EXPECT_EQ(r.exitCode, 0);
  const QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 20);
  // Sorted on the row text, so the two engines' hits interleave.
  EXPECT_EQ(lines[0], QStringLiteral("01  İl Halk Kütüphanesi\thttp://www.ilkutuphane.gov.tr\tGoogle\t"));
  EXPECT_EQ(lines[1], QStringLiteral("01  Şiir Kitaplığı\thttp://www.siirler.net\tDmoz\t"
                                     "Türk şairlerinden seçme şiirler ve şiir kitapları."));
  EXPECT_TRUE(lines[19].startsWith(QStringLiteral("10  ")));
  // Collection order (dmoz before google), whatever the order of --engines; the fourth
  // column is the engine's total time in milliseconds.
  ASSERT_EQ(r.errLines.size(), 2);
  for (int i = 0; i < 2; ++i) {
    const QStringList fields = r.errLines[i].split(QLatin1Char('\t'));
    ASSERT_EQ(fields.size(), 4) << r.errLines[i].toStdString();
    EXPECT_EQ(fields.mid(0, 3).join(QLatin1Char('\t')), i == 0 ? QStringLiteral("dmoz\tBitti\t10")
                                                               : QStringLiteral("google\tBitti\t10"));
    bool number = false;
    EXPECT_GE(fields[3].toLongLong(&number), 0);
    EXPECT_TRUE(number) << fields[3].toStdString();
  }
}

TEST_F(CliSearchTest, MergePrintsOneRowPerAddressNamingItsEngines) {
  // Two engines that answer with the same addresses (the server's one page for both).
  const CliRun plain = run({QStringLiteral("--engines"), QStringLiteral("google,excite"), QStringLiteral("kitap")});
  const CliRun merged = run({QStringLiteral("--merge"), QStringLiteral("--engines"), QStringLiteral("google,excite"),
                             QStringLiteral("kitap")});
  EXPECT_EQ(merged.exitCode, 0);
  const QStringList plainLines = plain.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  const QStringList lines = merged.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  // One line per distinct normalised address.
  QSet<QString> addresses;
  for (const QString& l : plainLines) addresses.insert(normalizedResultUrl(l.section(QLatin1Char('\t'), 1, 1)));
  EXPECT_EQ(lines.size(), addresses.size());
  for (const QString& l : lines) {
    const QString engines = l.section(QLatin1Char('\t'), 2, 2);
    EXPECT_TRUE(engines == QLatin1String("Google") || engines == QLatin1String("Excite") ||
                engines == QLatin1String("Excite, Google") || engines == QLatin1String("Google, Excite"))
        << l.toStdString();
  }
  EXPECT_EQ(merged.errLines.size(), 2);
}

TEST_F(CliSearchTest, CsvAndJsonCarryTheSameRows) {
  const CliRun csv = run({QStringLiteral("--format"), QStringLiteral("csv"), QStringLiteral("--engines"),
                          QStringLiteral("altavista"), QStringLiteral("--max"), QStringLiteral("3"),
                          QStringLiteral("--mode"), QStringLiteral("OR"), QStringLiteral("kitap")});
  EXPECT_EQ(csv.exitCode, 0);
  EXPECT_TRUE(
      csv.out.startsWith(QStringLiteral("01  Kitap Dünyası - Türkçe kitaplar,http://www.kitapdunyasi.com.tr,Altavista,"
                                        "\"Binlerce Türkçe kitap, indirimli fiyatlarla kapınızda.\"\r\n")))
      << csv.out.toStdString();
  EXPECT_EQ(csv.out.count(QStringLiteral("\r\n")), 3);

  const CliRun json = run({QStringLiteral("--format=json"), QStringLiteral("--engines=excite"),
                           QStringLiteral("--max=2"), QStringLiteral("kitap")});
  EXPECT_EQ(json.exitCode, 0);
  const QJsonObject doc = QJsonDocument::fromJson(json.out.toUtf8()).object();
  const QJsonArray rows = doc[QStringLiteral("rows")].toArray();
  ASSERT_EQ(rows.size(), 2);
  // Each engine's figures ride along.
  const QJsonArray engines = doc[QStringLiteral("engines")].toArray();
  ASSERT_EQ(engines.size(), 1);
  const QJsonObject excite = engines[0].toObject();
  EXPECT_EQ(excite[QStringLiteral("name")].toString(), QStringLiteral("excite"));
  EXPECT_EQ(excite[QStringLiteral("hits")].toInt(), 2);
  EXPECT_GE(excite[QStringLiteral("pages")].toInt(), 1);
  EXPECT_GE(excite[QStringLiteral("totalMs")].toDouble(), excite[QStringLiteral("firstAnswerMs")].toDouble());
  EXPECT_TRUE(excite[QStringLiteral("error")].isNull());
  EXPECT_EQ(rows[1].toObject()[QStringLiteral("text")].toString(), QStringLiteral("02  Kitap Kurdu Dergisi"));
  EXPECT_EQ(rows[1].toObject()[QStringLiteral("engine")].toString(), QStringLiteral("Excite"));
  EXPECT_EQ(rows[1].toObject()[QStringLiteral("engineCount")].toInt(), 1);
  EXPECT_EQ(rows[1].toObject()[QStringLiteral("url")].toString(), QStringLiteral("http://www.kitapkurdu.gen.tr"));
}

TEST_F(CliSearchTest, EnginesFileIsReadAsTheEngineFolderReadsIt) {
  // The shipped document through --engines-file: arama's description token
  // "Açıklama:" in its script matches, so the descriptions come through.
  const CliRun r = run({QStringLiteral("--engines-file"), test::sourcePath(QStringLiteral("data/SearchEngines.xml")),
                        QStringLiteral("--engines"), QStringLiteral("arama"), QStringLiteral("--max"),
                        QStringLiteral("2"), QStringLiteral("kitap")});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out, QStringLiteral("01  Yelken Yayınları\thttp://www.yelkenyayin.com.tr\tArama\t"
                                  "Güncel romanlar, kişisel gelişim ve gezi kitapları.\n"
                                  "02  Kültür Vakfı Yayınları\thttp://www.kulturvakfi.org.tr/kitap\tArama\t"
                                  "Klasikler dizisi, sanat ve müzik kitapları.\n"));

  // A caption and a hit with Turkish letters come out the same tried with
  // --engines-file and installed in the engine folder.
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("ornek.xml"));
  ASSERT_EQ(WriteTextFile(file, test::engineDocument({{QStringLiteral("ornek"), QStringLiteral("Örnek"),
                                                       QStringLiteral("Sub Query\n  AddResult 1, \"Işık ğüşöç\", \"\", "
                                                                      "\"http://ornek.example/\"\n  Done\nEnd Sub\n"
                                                                      "Sub DataReady\nEnd Sub\n")}})),
            QStringLiteral("OK"));
  const QString expected = QStringLiteral("01  Işık ğüşöç\thttp://ornek.example/\tÖrnek\t\n");
  const CliRun tried = run({QStringLiteral("--engines-file"), file, QStringLiteral("kitap")});
  EXPECT_EQ(tried.exitCode, 0);
  EXPECT_EQ(tried.out, expected);
  const QString folder = dataHome() + QStringLiteral("/Turnavi/engines");
  ASSERT_TRUE(QDir().mkpath(folder));
  ASSERT_TRUE(QFile::copy(file, folder + QStringLiteral("/ornek.xml")));
  const CliRun installed = run({QStringLiteral("--engines"), QStringLiteral("ornek"), QStringLiteral("kitap")});
  EXPECT_EQ(installed.exitCode, 0);
  EXPECT_EQ(installed.out, expected);

  // A file that is not there, or not a file, is told as such and nothing runs.
  struct Case {
    QString path;
    QString message;
  };
  const Case cases[] = {
      {QStringLiteral("/nonexistent/SearchEngines.xml"),
       QStringLiteral("turnavi-cli search: /nonexistent/SearchEngines.xml: file not found")},
      {dir.path(), QStringLiteral("turnavi-cli search: %1: is a folder, not a file").arg(dir.path())}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.toStdString());
    const CliRun missing = run({QStringLiteral("--engines-file"), c.path, QStringLiteral("kitap")});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_TRUE(missing.out.isEmpty());
    EXPECT_EQ(missing.errLines, QStringList{c.message});
  }
}

// --fixture-server alone sends every request to the test server: the ten engines' http
// requests and the pack's https ones, with http_proxy pointing nowhere.
TEST_F(CliSearchTest, FixtureServerTakesEveryRequestWhateverTheProxySays) {
  proxy_ = QStringLiteral("http://127.0.0.1:9");  // the discard port: nothing answers there
  const QString packEngine = ParseEngineDefinitions(BuiltInEnginePackText()).engines.front().name;
  const CliRun r = run({QStringLiteral("--fixture-server"), fixtureServer(), QStringLiteral("--engines"),
                        QStringLiteral("google,") + packEngine, QStringLiteral("--max"), QStringLiteral("3"),
                        QStringLiteral("kitap")});
  EXPECT_EQ(r.exitCode, 0) << r.errLines.join(QLatin1Char('\n')).toStdString();
  ASSERT_EQ(r.errLines.size(), 2) << r.errLines.join(QLatin1Char('\n')).toStdString();
  for (const QString& line : r.errLines)
    EXPECT_EQ(line.section(QLatin1Char('\t'), 1, 2), QStringLiteral("Bitti\t3")) << line.toStdString();
}

// Without --engines a search asks what a first run ticks: every engine of the pack, none
// of the ten whose services are gone, so a plain search ends well.
TEST_F(CliSearchTest, WithoutEnginesAsksThePackNotTheOriginalTen) {
  proxy_ = QStringLiteral("http://127.0.0.1:9");
  QStringList pack;
  for (const auto& e : ParseEngineDefinitions(BuiltInEnginePackText()).engines) pack << e.name;
  const CliRun r = run({QStringLiteral("--fixture-server"), fixtureServer(), QStringLiteral("--max"), QStringLiteral("2"),
                        QStringLiteral("kitap")});
  EXPECT_EQ(r.exitCode, 0) << r.errLines.join(QLatin1Char('\n')).toStdString();
  QStringList asked;
  for (const QString& line : r.errLines) asked << line.section(QLatin1Char('\t'), 0, 0);
  asked.sort();
  pack.sort();
  EXPECT_EQ(asked, pack) << r.errLines.join(QLatin1Char('\n')).toStdString();
}

// Engines that cannot run or fail: each has a status line with its reason, the compile
// error is told once, and the exit status tells some failed from none could run.
TEST_F(CliSearchTest, FailedEnginesAreToldOnceAndCounted) {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("motorlar.xml"));
  ASSERT_EQ(WriteTextFile(file, test::engineDocument(
                                    {{QStringLiteral("iyi"), QStringLiteral("İyi"),
                                      QStringLiteral("Sub Query\n  AddResult 1, \"Bir\", \"\", \"http://bir.example/\"\n"
                                                     "  Done\nEnd Sub\nSub DataReady\nEnd Sub\n")},
                                     {QStringLiteral("bozuk"), QStringLiteral("Bozuk"),
                                      QStringLiteral("Sub Query\n  If True Then\nEnd Sub\nSub DataReady\nEnd Sub\n")},
                                     {QStringLiteral("yarim"), QStringLiteral("Yarım"),
                                      QStringLiteral("Sub Query\n  Done\nEnd Sub\n")},
                                     {QStringLiteral("kopuk"), QStringLiteral("Kopuk"),
                                      QStringLiteral("Sub Query\n  GetPage \"http://yok.invalid/\"\nEnd Sub\n"
                                                     "Sub DataReady\n  Done\nEnd Sub\n")}})),
            QStringLiteral("OK"));
  struct Case {
    const char* engines;
    int exitCode;
    int rows;
  };
  const Case cases[] = {{"iyi", 0, 1}, {"iyi,bozuk", 1, 1}, {"iyi,kopuk", 1, 1},
                        {"bozuk", 4, 0}, {"bozuk,yarim,kopuk", 4, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.engines);
    const QStringList asked = QString::fromLatin1(c.engines).split(QLatin1Char(','));
    const CliRun r = run({QStringLiteral("--engines-file"), file, QStringLiteral("--engines"),
                          QString::fromLatin1(c.engines), QStringLiteral("kitap")});
    EXPECT_EQ(r.exitCode, c.exitCode);
    EXPECT_EQ(r.out.count(QLatin1Char('\n')), c.rows);
    // The loader names each broken script once, whether asked for or not.
    EXPECT_EQ(r.errLines.filter(QStringLiteral("bozuk: Betik derlenemedi")).size(), 1)
        << r.errLines.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(r.errLines.filter(QStringLiteral("yarim: Betik derlenemedi")).size(), 1);
    // One status line per engine asked, in collection order.
    QStringList statusLines;
    for (const QString& line : r.errLines)
      if (!line.startsWith(QLatin1String("turnavi-cli search: "))) statusLines << line;
    ASSERT_EQ(statusLines.size(), asked.size()) << statusLines.join(QLatin1Char('\n')).toStdString();
    for (const QString& line : statusLines) {
      const QStringList fields = line.split(QLatin1Char('\t'));
      ASSERT_EQ(fields.size(), 4) << line.toStdString();
      EXPECT_TRUE(asked.contains(fields[0])) << line.toStdString();
      if (fields[0] == QLatin1String("iyi")) {
        EXPECT_EQ(fields[1], QStringLiteral("Bitti"));
      } else if (fields[0] == QLatin1String("kopuk")) {
        EXPECT_NE(fields[1], QStringLiteral("Bitti"));
      } else {
        EXPECT_TRUE(fields[1].startsWith(QStringLiteral("Betik derlenemedi"))) << line.toStdString();
      }
    }
  }
}

TEST_F(CliSearchTest, BadUsageExitsWithTwo) {
  for (const QStringList& args :
       {QStringList{QStringLiteral("--engines"), QStringLiteral("google,nosuch"), QStringLiteral("kitap")},
        QStringList{QStringLiteral("--max"), QStringLiteral("0"), QStringLiteral("kitap")},
        QStringList{QStringLiteral("--mode"), QStringLiteral("XOR"), QStringLiteral("kitap")},
        QStringList{QStringLiteral("--bogus"), QStringLiteral("kitap")}, QStringList{}}) {
    SCOPED_TRACE(args.join(QLatin1Char(' ')).toStdString());
    const CliRun r = run(args);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_FALSE(r.errLines.isEmpty());
  }
}

// An empty engine list is no search: the command says so and ends with the usage code.
TEST_F(CliSearchTest, NoEngineChosenIsRefused) {
  for (const QStringList& args : {QStringList{QStringLiteral("--engines"), QString(), QStringLiteral("kitap")},
                                  QStringList{QStringLiteral("--engines=,"), QStringLiteral("kitap")}}) {
    SCOPED_TRACE(args.join(QLatin1Char(' ')).toStdString());
    const CliRun r = run(args);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.out.isEmpty());
    ASSERT_FALSE(r.errLines.isEmpty());
    EXPECT_TRUE(r.errLines.first().contains(QStringLiteral("no engine chosen"))) << r.errLines.first().toStdString();
  }
}

TEST_F(CliSearchTest, TimeOutAndInterruptPrintWhatArrived) {
  // google answers at once; netbul's second page never comes in time.
  bool secondPageAsked = false;
  server_.setRequestHook([&](const devserver::DevRequest& req) -> std::optional<devserver::DevResponse> {
    if (req.host == QLatin1String("www.netbul.com") && req.query.endsWith(QLatin1String("sayfa=2"))) {
      secondPageAsked = true;
      devserver::DevResponse slow = devserver::DevResponse::html(200, "<html></html>");
      slow.delayMs = 20000;
      return slow;
    }
    return std::nullopt;
  });
  // Five seconds: room for the first pages on a busy machine under the sanitizers.
  const CliRun timedOut = run({QStringLiteral("--engines"), QStringLiteral("google,netbul"),
                               QStringLiteral("--timeout"), QStringLiteral("5"), QStringLiteral("kitap")});
  EXPECT_EQ(timedOut.exitCode, 3);
  EXPECT_EQ(timedOut.out.count(QLatin1Char('\n')), 18);  // google's 10 and netbul's first 8
  ASSERT_EQ(timedOut.errLines.size(), 2);
  EXPECT_TRUE(timedOut.errLines[0].startsWith(QStringLiteral("google\tBitti\t10\t")));
  EXPECT_TRUE(timedOut.errLines[1].startsWith(QStringLiteral("netbul\t"))) << timedOut.errLines[1].toStdString();
  EXPECT_EQ(timedOut.errLines[1].section(QLatin1Char('\t'), 2, 2), QStringLiteral("8"));

  secondPageAsked = false;
  const CliRun interrupted =
      run({QStringLiteral("--engines"), QStringLiteral("netbul"), QStringLiteral("kitap")}, [&](QProcess& p) {
        // Once the first page's hits are in (the second page
        // has been asked for), interrupt.
        EXPECT_TRUE(waitUntil([&] { return secondPageAsked; }));
        ::kill(static_cast<pid_t>(p.processId()), SIGINT);
      });
  EXPECT_EQ(interrupted.exitCode, 130);
  EXPECT_EQ(interrupted.out.count(QLatin1Char('\n')), 8);
  EXPECT_EQ(interrupted.errLines.size(), 1);
}

// The live check, pointed at the fixture server: one line per engine of the pack and of
// the user's engine folder, with the status the engine ended in.
TEST_F(CliSearchTest, CheckEnginesPrintsOneLinePerEngineWithItsStatus) {
  const QString folder = dataHome() + QStringLiteral("/Turnavi/engines");
  ASSERT_TRUE(QDir().mkpath(folder));
  ASSERT_EQ(WriteTextFile(folder + QStringLiteral("/benim.xml"),
                          test::engineDocument({{QStringLiteral("benim"), QStringLiteral("Benim"),
                                                 QStringLiteral("Sub Query\n  GetPage \"https://yok.invalid/\"\nEnd Sub\n"
                                                                "Sub DataReady\n  Done\nEnd Sub\n")}})),
            QStringLiteral("OK"));
  // What each engine of the pack ends with for each query: its hits on the sample pages
  // (at most 10), its block page, its empty answer; then the user's engine.
  struct Case {
    const char* query;
    QStringList lines;  // without the milliseconds
  };
  Case cases[] = {{"kitap", {}}, {"engel", {}}, {"xyzzy", {}}};
  for (const EngineDefinition& d : ParseEngineDefinitions(BuiltInEnginePackText()).engines) {
    auto expected = [&](const char* suffix) {
      return test::readUtf8(test::sourcePath(QStringLiteral("tests/search/pack/%1.%2").arg(d.name, QLatin1String(suffix))))
          .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    };
    const qsizetype hits = std::min<qsizetype>(10, expected("tsv").size());
    cases[0].lines << QStringLiteral("engine\t%1\tok\t%2\tBitti").arg(d.name).arg(hits);
    cases[1].lines << QStringLiteral("engine\t%1\tblocked\t0\t%2").arg(d.name, expected("blocked").value(0));
    cases[2].lines << QStringLiteral("engine\t%1\tno hits\t0\tBitti").arg(d.name);
  }
  for (Case& c : cases) c.lines << QStringLiteral("engine\tbenim\terror\t0\tSunucunun adı çözülemedi: böyle bir sunucu bulunamadı.");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.query);
    const CliRun r = runCli({QStringLiteral("check-engines"), QStringLiteral("--fixture-server"), fixtureServer(),
                             QStringLiteral("--query"), QString::fromUtf8(c.query)});
    EXPECT_EQ(r.exitCode, 1);  // the user's engine fails
    QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.takeFirst(), QStringLiteral("kind\tname\tstatus\tcount\tms\tdetail"));
    for (QString& line : lines) {
      QStringList fields = line.split(QLatin1Char('\t'));
      ASSERT_EQ(fields.size(), 6) << line.toStdString();
      bool number = false;
      EXPECT_GE(fields.takeAt(4).toLongLong(&number), 0);
      EXPECT_TRUE(number);
      line = fields.join(QLatin1Char('\t'));
    }
    EXPECT_EQ(lines, c.lines);
  }
  // Only the engines asked for; every one ok gives 0.
  const CliRun one = runCli({QStringLiteral("check-engines"), QStringLiteral("--fixture-server"), fixtureServer(),
                             QStringLiteral("--query"), QStringLiteral("kitap"), QStringLiteral("--engines"),
                             ParseEngineDefinitions(BuiltInEnginePackText()).engines.front().name});
  EXPECT_EQ(one.exitCode, 0);
  EXPECT_EQ(one.out.count(QLatin1Char('\n')), 2);
  EXPECT_EQ(runCli({QStringLiteral("check-engines"), QStringLiteral("--engines"), QStringLiteral("nosuch")}).exitCode, 2);
  EXPECT_EQ(runCli({QStringLiteral("check-engines"), QStringLiteral("--fixture-server"), QStringLiteral("x")}).exitCode,
            2);
}

// --engines-file may be given more than once: the files load in order, a repeated name
// is refused with a line naming its file.
TEST_F(CliSearchTest, SeveralEngineFilesLoadInOrder) {
  QTemporaryDir dir;
  const QString script = QStringLiteral("Sub Query\n  Done\nEnd Sub\nSub DataReady\nEnd Sub\n");
  const QString first = dir.filePath(QStringLiteral("ilk.xml"));
  const QString second = dir.filePath(QStringLiteral("ikinci.xml"));
  ASSERT_EQ(WriteTextFile(first, test::engineDocument({{QStringLiteral("bir"), QStringLiteral("Bir"), script}})),
            QStringLiteral("OK"));
  ASSERT_EQ(WriteTextFile(second, test::engineDocument({{QStringLiteral("iki"), QStringLiteral("İki"), script},
                                                        {QStringLiteral("bir"), QStringLiteral("Bir yine"), script}})),
            QStringLiteral("OK"));
  const CliRun r = run({QStringLiteral("--engines-file"), first, QStringLiteral("--engines-file"), second,
                        QStringLiteral("kitap")});
  EXPECT_EQ(r.exitCode, 0);
  ASSERT_EQ(r.errLines.size(), 3) << r.errLines.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(r.errLines[0].startsWith(QStringLiteral("turnavi-cli search: ikinci.xml: bir: ")))
      << r.errLines[0].toStdString();
  EXPECT_TRUE(r.errLines[1].startsWith(QStringLiteral("bir\tBitti\t0\t")));
  EXPECT_TRUE(r.errLines[2].startsWith(QStringLiteral("iki\tBitti\t0\t")));
}

// try-engine: an engine's script against saved pages. The engine asks for its first page
// over https and the next over http; the pages name their hits and the next page.
class CliTryEngineTest : public CliSearchTest {
 protected:
  CliTryEngineTest() {
    // Nothing may go through a proxy of the environment: it points nowhere.
    proxy_ = QStringLiteral("http://127.0.0.1:9");
    engineFile_ = dir_.filePath(QStringLiteral("ornek.xml"));
    EXPECT_EQ(WriteTextFile(engineFile_, test::engineDocument({{QStringLiteral("ornek"), QStringLiteral("Örnek"), QStringLiteral(
                                                                   "Sub Query\n"
                                                                   "  GetPage \"https://arama.example.org/ara?q=\" & "
                                                                   "URLEncode(Replace(Properties(\"QUERYSTRING\"), \"|\", \" \"))\n"
                                                                   "End Sub\n"
                                                                   "Sub DataReady\n"
                                                                   "  Dim page, url, nextPage\n"
                                                                   "  page = Properties(\"PAGE\")\n"
                                                                   "  If InStr(page, \"captcha\") > 0 Then\n"
                                                                   "    Blocked \"doğrulama\"\n"
                                                                   "    Exit Sub\n"
                                                                   "  End If\n"
                                                                   "  nextPage = GetTokenData(page, \"<a rel=\"\"next\"\" href=\"\"\", \"\"\"\")\n"
                                                                   "  GetTokenData page, \"<ol\", \">\"\n"
                                                                   "  Do\n"
                                                                   "    url = GetTokenData(page, \"<li><a href=\"\"\", \"\"\"\", False)\n"
                                                                   "    If url = \"\" Then Exit Do\n"
                                                                   "    Properties(\"SIRA\") = Properties(\"SIRA\") + 1\n"
                                                                   "    AddResult Properties(\"SIRA\"), GetTokenData(page, \">\", \"</a>\", False), "
                                                                   "Properties(\"HTTPSTATUS\"), url\n"
                                                                   "  Loop\n"
                                                                   "  If nextPage <> \"\" Then\n"
                                                                   "    PostPage nextPage, \"q=\" & URLEncode(\"kitap ı\")\n"
                                                                   "  Else\n"
                                                                   "    Done\n"
                                                                   "  End If\n"
                                                                   "End Sub\n")}})),
              QStringLiteral("OK"));
    page1_ = writePage(QStringLiteral("bir.html"),
                       "<html><a rel=\"next\" href=\"http://arama.example.org/ara2\">sonraki</a><ol>"
                       "<li><a href=\"https://bir.example/\">Bir \xC3\x96rnek</a></li>"
                       "<li><a href=\"https://iki.example/\">\xC4\xB0ki</a></li></ol></html>");
    page2_ = writePage(QStringLiteral("iki.html"),
                       "<html><ol><li><a href=\"https://uc.example/\">\xC3\x9C\xC3\xA7</a></li></ol></html>");
  }

  QString writePage(const QString& name, const QByteArray& text, const QString& folder = QString()) {
    const QString path = QDir(folder.isEmpty() ? dir_.path() : folder).filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
    return path;
  }

  CliRun tryEngine(const QStringList& args) { return runCli(QStringList{QStringLiteral("try-engine")} + args); }

  QTemporaryDir dir_;
  QString engineFile_;
  QString page1_;
  QString page2_;
};

TEST_F(CliTryEngineTest, PageFilesAnswerTheRequestsInOrder) {
  const CliRun r = tryEngine({QStringLiteral("--pages"), page1_, QStringLiteral("--pages"), page2_, engineFile_,
                              QStringLiteral("kitap"), QStringLiteral("ı")});
  EXPECT_EQ(r.exitCode, 0) << r.errLines.join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(r.out, QStringLiteral("> GET https://arama.example.org/ara?q=kitap%20%C4%B1\n"
                                  "< 200 %1 (186 bytes)\n"
                                  "+ 01  Bir Örnek\thttps://bir.example/\t200\n"
                                  "+ 02  İki\thttps://iki.example/\t200\n"
                                  "> POST http://arama.example.org/ara2\n"
                                  "  form: q=kitap%20%C4%B1\n"
                                  "< 200 %2 (69 bytes)\n"
                                  "+ 03  Üç\thttps://uc.example/\t200\n"
                                  "= Bitti (3 hits, 2 pages)\n")
                       .arg(page1_, page2_));
  EXPECT_TRUE(r.errLines.isEmpty()) << r.errLines.join(QLatin1Char('\n')).toStdString();
}

// A folder laid out like the test server's sites (a folder per host), or one whose own
// routes.tsv answers for every host; a request no route takes gets a 404.
TEST_F(CliTryEngineTest, AFolderAnswersThroughItsRoutes) {
  const QString sites = dir_.filePath(QStringLiteral("sites"));
  const QString host = sites + QStringLiteral("/arama.example.org");
  ASSERT_TRUE(QDir().mkpath(host));
  ASSERT_TRUE(QFile::copy(page1_, host + QStringLiteral("/bir.html")));
  ASSERT_TRUE(QFile::copy(page2_, host + QStringLiteral("/iki.html")));
  writePage(QStringLiteral("routes.tsv"), "# sample pages\n^/ara\\?q=kitap\tbir.html\n^/ara2\\?q=\tiki.html\n", host);
  struct Case {
    QString folder;
    QString first;
    QString second;
  };
  const Case cases[] = {{sites, QStringLiteral("arama.example.org/bir.html"), QStringLiteral("arama.example.org/iki.html")},
                        {host, QStringLiteral("bir.html"), QStringLiteral("iki.html")}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder.toStdString());
    const CliRun r = tryEngine({QStringLiteral("--pages"), c.folder, engineFile_, QStringLiteral("kitap")});
    EXPECT_EQ(r.exitCode, 0);
    const QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 9) << r.out.toStdString();
    EXPECT_EQ(lines[1], QStringLiteral("< 200 %1 (186 bytes)").arg(c.first));
    EXPECT_EQ(lines[6], QStringLiteral("< 200 %1 (69 bytes)").arg(c.second));
    EXPECT_EQ(lines[8], QStringLiteral("= Bitti (3 hits, 2 pages)"));
  }

  // The first page from a file, the second from nowhere: the script gets a 404.
  const CliRun r = tryEngine({QStringLiteral("--pages"), page1_, engineFile_, QStringLiteral("kitap")});
  EXPECT_EQ(r.exitCode, 0);
  const QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 8) << r.out.toStdString();
  EXPECT_EQ(lines[6], QStringLiteral("< 404 no saved page (0 bytes)"));
  EXPECT_EQ(lines[7], QStringLiteral("= Bitti (2 hits, 2 pages)"));
}

// A shipped engine against the test server's own sample pages finds what a search finds.
TEST_F(CliTryEngineTest, AShippedEngineReadsTheTestServersPages) {
  const CliRun r = tryEngine({QStringLiteral("--engine"), QStringLiteral("google"), QStringLiteral("--pages"),
                              test::sourcePath(QStringLiteral("data/devserver/sites")),
                              test::sourcePath(QStringLiteral("data/SearchEngines.xml")), QStringLiteral("kitap")});
  EXPECT_EQ(r.exitCode, 0);
  const QStringList hits = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts).filter(QRegularExpression(QStringLiteral("^\\+ ")));
  ASSERT_EQ(hits.size(), 10) << r.out.toStdString();
  EXPECT_TRUE(r.out.startsWith(QStringLiteral("> GET http://www.google.com/"))) << r.out.toStdString();
  EXPECT_TRUE(hits.contains(QStringLiteral("+ 01  İl Halk Kütüphanesi\thttp://www.ilkutuphane.gov.tr\t")))
      << r.out.toStdString();
}

// How it ends: blocked is the engine's own ending (0), a broken script or a failing run
// is a failure (1), an engine that waits for nothing runs out of time (3), and usage
// errors and unreadable files are 2.
TEST_F(CliTryEngineTest, ExitStatusTellsHowTheEngineEnded) {
  const QString blockPage = writePage(QStringLiteral("engel.html"), "<html>captcha</html>");
  const QString twoEngines = dir_.filePath(QStringLiteral("iki.xml"));
  ASSERT_EQ(WriteTextFile(twoEngines, test::engineDocument(
                                          {{QStringLiteral("bozuk"), QStringLiteral("Bozuk"),
                                            QStringLiteral("Sub Query\n  If True Then\nEnd Sub\nSub DataReady\nEnd Sub\n")},
                                           {QStringLiteral("hatali"), QStringLiteral("Hatalı"),
                                            QStringLiteral("Sub Query\n  x = 1 / 0\nEnd Sub\nSub DataReady\nEnd Sub\n")},
                                           {QStringLiteral("bekler"), QStringLiteral("Bekler"),
                                            QStringLiteral("Sub Query\nEnd Sub\nSub DataReady\nEnd Sub\n")}})),
            QStringLiteral("OK"));
  struct Case {
    QStringList args;
    int exitCode;
    QString lastLine;  // the start of the last line of stdout; when empty, stdout is empty
                       // and stderr has the line `err`
    QString err;
  };
  const Case cases[] = {
      {{QStringLiteral("--pages"), blockPage, engineFile_, QStringLiteral("engel")}, 0,
       QStringLiteral("= Engellendi: doğrulama (0 hits, 1 pages)"), {}},
      {{QStringLiteral("--engine"), QStringLiteral("bozuk"), twoEngines, QStringLiteral("kitap")}, 1,
       QStringLiteral("= Betik derlenemedi"), {}},
      {{QStringLiteral("--engine"), QStringLiteral("hatali"), twoEngines, QStringLiteral("kitap")}, 1,
       QStringLiteral("= Betik hatası"), {}},
      {{QStringLiteral("--engine"), QStringLiteral("bekler"), QStringLiteral("--timeout"), QStringLiteral("0.5"),
        twoEngines, QStringLiteral("kitap")},
       3, QStringLiteral("= timed out"), {}},
      {{twoEngines, QStringLiteral("kitap")}, 2, {},
       QStringLiteral("turnavi-cli try-engine: %1 holds 3 engines (bozuk, hatali, bekler): choose one with --engine")
           .arg(twoEngines)},
      {{QStringLiteral("--engine"), QStringLiteral("yok"), twoEngines, QStringLiteral("kitap")}, 2, {},
       QStringLiteral("turnavi-cli try-engine: %1 has no engine 'yok'").arg(twoEngines)},
      {{QStringLiteral("--pages"), dir_.filePath(QStringLiteral("yok.html")), engineFile_, QStringLiteral("kitap")}, 2,
       {}, QStringLiteral("turnavi-cli try-engine: --pages %1: file not found").arg(dir_.filePath(QStringLiteral("yok.html")))},
      {{dir_.filePath(QStringLiteral("yok.xml")), QStringLiteral("kitap")}, 2, {},
       QStringLiteral("turnavi-cli try-engine: %1: file not found").arg(dir_.filePath(QStringLiteral("yok.xml")))},
      {{engineFile_}, 2, {}, QStringLiteral("turnavi-cli try-engine: no query given")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
    const CliRun r = tryEngine(c.args);
    EXPECT_EQ(r.exitCode, c.exitCode);
    if (!c.lastLine.isEmpty()) {
      const QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
      ASSERT_FALSE(lines.isEmpty());
      EXPECT_TRUE(lines.last().startsWith(c.lastLine)) << r.out.toStdString();
    } else {
      EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
      ASSERT_FALSE(r.errLines.isEmpty());
      // Among the loader's line on the broken script and the pointer to --help.
      EXPECT_TRUE(r.errLines.contains(c.err)) << r.errLines.join(QLatin1Char('\n')).toStdString();
    }
  }
}

// The user's engine folder as a hostile one can be: a named pipe and a link to
// /dev/zero among the documents, and an engine whose script is one long flat
// expression. The CLI loads every document at its start; it must report each of
// them and go on (here to refuse an unknown engine), not block, fill its memory or
// crash.
TEST_F(CliSearchTest, HostileEngineFolderDoesNotStopTheStart) {
  const QString folder = dataHome() + QStringLiteral("/Turnavi/engines");
  ASSERT_TRUE(QDir().mkpath(folder));
  ASSERT_EQ(::mkfifo(QFile::encodeName(folder + QStringLiteral("/a-pipe.xml")).constData(), 0600), 0);
  ASSERT_EQ(::symlink("/dev/zero", QFile::encodeName(folder + QStringLiteral("/b-zero.xml")).constData()), 0);
  QString flat = QStringLiteral("x = 1");
  for (int i = 0; i < 200000; ++i) flat += QStringLiteral(" + 1");
  flat += QStringLiteral("\nSub Query\n  Done\nEnd Sub\nSub DataReady\nEnd Sub\n");
  ASSERT_EQ(WriteTextFile(folder + QStringLiteral("/c-flat.xml"),
                          test::engineDocument({{QStringLiteral("flat"), QStringLiteral("Flat"), flat}})),
            QStringLiteral("OK"));
  const CliRun r = run({QStringLiteral("--engines"), QStringLiteral("nosuchengine"), QStringLiteral("kitap")});
  EXPECT_EQ(r.exitCode, 2);  // the unknown engine, after a complete start
  const QString err = r.errLines.join(QLatin1Char('\n'));
  EXPECT_TRUE(err.contains(QStringLiteral("a-pipe.xml: belge sıradan bir dosya değil"))) << err.toStdString();
  EXPECT_TRUE(err.contains(QStringLiteral("b-zero.xml: belge sıradan bir dosya değil"))) << err.toStdString();
  EXPECT_TRUE(err.contains(QStringLiteral("c-flat.xml: flat: Betik derlenemedi"))) << err.toStdString();
  EXPECT_TRUE(err.contains(QStringLiteral("Out of stack space"))) << err.toStdString();
}

// --timeout holds while a script runs: a Query that never ends stops at the time limit,
// and the search ends as timed out (exit 3) with the engine's error as its status.
TEST_F(CliSearchTest, TimeOutStopsAScriptThatDoesNotEnd) {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("loop.xml"));
  ASSERT_EQ(WriteTextFile(file, test::engineDocument({{QStringLiteral("loop"), QStringLiteral("Loop"),
                                                       QStringLiteral("Sub Query\n  Do\n  Loop\nEnd Sub\n"
                                                                      "Sub DataReady\nEnd Sub\n")}})),
            QStringLiteral("OK"));
  const CliRun r =
      run({QStringLiteral("--engines-file"), file, QStringLiteral("--timeout"), QStringLiteral("1"), QStringLiteral("q")});
  EXPECT_EQ(r.exitCode, 3);
  ASSERT_EQ(r.errLines.size(), 1) << r.errLines.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(r.errLines[0].startsWith(QStringLiteral("loop\tBetik hatası"))) << r.errLines[0].toStdString();
}

}  // namespace
}  // namespace turnavi
