// `turnavi-cli watch` end to end: the built executable keeping watches in a user data
// folder of the test's own and running them against an in-process copy of the local
// test server (reached through http_proxy).
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <memory>
#include <vector>

#include "search_test_support.h"

namespace turnavi {
namespace {

using test::waitUntil;

struct CliRun {
  int exitCode = -1;
  QString out;
  QString err;
};

// A result page of the directory engine ("dmoz") holding these hits.
QByteArray dmozPage(const std::vector<std::pair<const char*, const char*>>& hits) {
  QByteArray page =
      "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\"></head><body>"
      "<center><b>Open Directory Sites</b></center><ol>\n";
  for (const auto& [url, title] : hits) {
    page += "<li><a href=\"" + QByteArray(url) + "\">" + QByteArray(title) + "</a> - " + QByteArray(title) +
            " sitesi.<br>\n<small>-- " + QByteArray(url) + "&nbsp;<i>World</i></small>\n";
  }
  return page + "</ol></body></html>\n";
}

class CliWatchTest : public ::testing::Test {
 protected:
  CliWatchTest() : server_(test::sourcePath(QStringLiteral("data"))) { EXPECT_TRUE(server_.start(0)); }

  std::unique_ptr<QProcess> start(const QStringList& args) {
    auto p = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome_.path());
    env.insert(QStringLiteral("http_proxy"), QStringLiteral("http://127.0.0.1:%1").arg(server_.port()));
    env.insert(QStringLiteral("https_proxy"), env.value(QStringLiteral("http_proxy")));
    // As for `turnavi-cli search`: this toolchain's LeakSanitizer can trip over the TLS of
    // the dlopen'ed commands module at exit.
    if (env.contains(QStringLiteral("LSAN_OPTIONS")))
      env.insert(QStringLiteral("LSAN_OPTIONS"), env.value(QStringLiteral("LSAN_OPTIONS")) + QStringLiteral(":use_tls=0"));
    env.remove(QStringLiteral("no_proxy"));
    env.remove(QStringLiteral("NO_PROXY"));
    p->setProcessEnvironment(env);
    p->start(QStringLiteral(TURNAVI_BIN_DIR "/turnavi-cli"), QStringList{QStringLiteral("watch")} + args);
    EXPECT_TRUE(p->waitForStarted());
    return p;
  }

  static CliRun finish(QProcess& p) {
    EXPECT_TRUE(waitUntil([&] { return p.state() == QProcess::NotRunning; }, 60000));
    CliRun r;
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
  }

  CliRun run(const QStringList& args) { return finish(*start(args)); }

  QString storePath() const { return dataHome_.filePath(QStringLiteral("Turnavi/saved-searches.json")); }

  devserver::DevServer server_;
  QTemporaryDir dataHome_;
};

TEST_F(CliWatchTest, PrintsOnlyWhatItHasNotPrintedBefore) {
  const CliRun added = run({QStringLiteral("--add"), QStringLiteral("Kitaplar"), QStringLiteral("--engines"),
                            QStringLiteral("dmoz"), QStringLiteral("--max"), QStringLiteral("5"), QStringLiteral("kitap")});
  ASSERT_EQ(added.exitCode, 0) << added.err.toStdString();
  EXPECT_EQ(run({QStringLiteral("--list")}).out, QStringLiteral("Kitaplar\tkitap\tAND\tdmoz\t5\t24\t-\n"));

  const CliRun first = run({});
  EXPECT_EQ(first.exitCode, 0) << first.err.toStdString();
  const QStringList lines = first.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 5) << first.out.toStdString();
  // The watch's name, then the columns of `search`, sorted on the row text.
  EXPECT_EQ(lines[0], QString::fromUtf8("Kitaplar\t01  Şiir Kitaplığı\thttp://www.siirler.net\tDmoz\t"
                                        "Türk şairlerinden seçme şiirler ve şiir kitapları."));
  for (const QString& l : lines) EXPECT_EQ(l.split(QLatin1Char('\t')).size(), 5) << l.toStdString();
  EXPECT_TRUE(first.err.startsWith(QStringLiteral("Kitaplar\tdmoz\tBitti\t5\t"))) << first.err.toStdString();

  const CliRun again = run({});
  EXPECT_EQ(again.exitCode, 0);
  EXPECT_EQ(again.out, QString());

  // The engine now answers with two addresses it gave before, written another way, and
  // one it never gave.
  server_.setRequestHook([](const devserver::DevRequest& request) -> std::optional<devserver::DevResponse> {
    if (request.host != QLatin1String("search.dmoz.org")) return std::nullopt;
    if (!request.query.endsWith(QLatin1String("&jstart=1"))) return devserver::DevResponse::html(200, dmozPage({}));
    return devserver::DevResponse::html(200, dmozPage({{"https://siirler.net/", "Şiir"},
                                                       {"http://www.yenikitap.com.tr", "Yeni Kitap"},
                                                       {"http://romanoku.com/", "Roman"}}));
  });
  const CliRun third = run({QStringLiteral("--format"), QStringLiteral("csv")});
  EXPECT_EQ(third.exitCode, 0) << third.err.toStdString();
  EXPECT_EQ(third.out, QStringLiteral("Kitaplar,02  Yeni Kitap,http://www.yenikitap.com.tr,Dmoz,Yeni Kitap sitesi.\r\n"));
  EXPECT_EQ(run({}).out, QString());
}

TEST_F(CliWatchTest, RemoveForgetsTheWatch) {
  ASSERT_EQ(run({QStringLiteral("--add"), QStringLiteral("a"), QStringLiteral("kitap")}).exitCode, 0);
  ASSERT_EQ(run({QStringLiteral("--add"), QStringLiteral("b"), QStringLiteral("--mode"), QStringLiteral("or"),
                 QStringLiteral("--every"), QStringLiteral("6"), QStringLiteral("eski"), QStringLiteral("kitap")})
                .exitCode,
            0);
  EXPECT_EQ(run({QStringLiteral("--remove"), QStringLiteral("A")}).exitCode, 0);
  EXPECT_EQ(run({QStringLiteral("--list")}).out, QStringLiteral("b\teski kitap\tOR\t\t10\t6\t-\n"));
  const CliRun missing = run({QStringLiteral("--remove"), QStringLiteral("a")});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_TRUE(missing.err.contains(QStringLiteral("no saved search named 'a'"))) << missing.err.toStdString();
}

TEST_F(CliWatchTest, DamagedStoreIsToldAndKeptAside) {
  QDir().mkpath(dataHome_.filePath(QStringLiteral("Turnavi")));
  QFile f(storePath());
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("{\"searches\": [");
  f.close();
  const CliRun listed = run({QStringLiteral("--list")});
  EXPECT_EQ(listed.exitCode, 0);
  EXPECT_EQ(listed.out, QString());
  EXPECT_TRUE(listed.err.contains(QString::fromUtf8("Kayıtlı aramalar dosyası okunamadı"))) << listed.err.toStdString();
  const CliRun added = run({QStringLiteral("--add"), QStringLiteral("a"), QStringLiteral("kitap")});
  EXPECT_EQ(added.exitCode, 0);
  EXPECT_TRUE(added.err.contains(storePath() + QStringLiteral(".damaged"))) << added.err.toStdString();
  EXPECT_TRUE(QFile::exists(storePath() + QStringLiteral(".damaged")));
}

TEST_F(CliWatchTest, WritersAtTheSameTimeLoseNothing) {
  std::vector<std::unique_ptr<QProcess>> writers;
  for (int i = 0; i < 6; ++i)
    writers.push_back(start({QStringLiteral("--add"), QStringLiteral("izleme %1").arg(i), QStringLiteral("kitap")}));
  for (auto& p : writers) EXPECT_EQ(finish(*p).exitCode, 0);
  EXPECT_EQ(run({QStringLiteral("--list")}).out.count(QLatin1Char('\n')), 6);
}

struct UsageCase {
  const char* name;
  std::vector<const char*> args;
  const char* says;
};

class CliWatchUsage : public CliWatchTest, public ::testing::WithParamInterface<UsageCase> {};

TEST_P(CliWatchUsage, BadCommandLinesExitTwoAndSayWhy) {
  QStringList args;
  for (const char* a : GetParam().args) args.append(QString::fromUtf8(a));
  const CliRun r = run(args);
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_TRUE(r.err.contains(QString::fromUtf8(GetParam().says))) << r.err.toStdString();
  EXPECT_FALSE(QFile::exists(storePath()));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CliWatchUsage,
    ::testing::Values(UsageCase{"AddWithoutQuery", {"--add", "a"}, "no query given"},
                      UsageCase{"AddWithoutName", {"--add"}, "Missing value after '--add'"},
                      UsageCase{"EveryOutOfRange", {"--add", "a", "--every", "25", "q"}, "from 1 to 24"},
                      UsageCase{"MaxNotANumber", {"--add", "a", "--max", "on", "q"}, "--max needs"},
                      UsageCase{"ModeUnknown", {"--add", "a", "--mode", "XOR", "q"}, "--mode is AND or OR"},
                      UsageCase{"TwoActions", {"--list", "--remove", "a"}, "one at a time"},
                      UsageCase{"AddOptionWithoutAdd", {"--max", "3"}, "--max goes with --add"},
                      UsageCase{"RunOptionWithList", {"--list", "--format", "csv"}, "--format goes with a run"},
                      UsageCase{"QueryWithoutAdd", {"kitap"}, "a query goes with --add NAME"},
                      UsageCase{"UnknownOption", {"--frob"}, "Unknown option 'frob'"}),
    [](const auto& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace turnavi
