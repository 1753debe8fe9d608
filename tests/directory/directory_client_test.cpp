// The server's directory document end to end against the local test server: the
// state texts, the reading and the rebuild off the UI thread, the three endings, and
// big or broken documents.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QTemporaryDir>

#include "core/settings_store.h"
#include "dev_server.h"
#include "directory/cgazeteler.h"
#include "directory/gazeteler_directory.h"
#include "directory/tree_listing.h"
#include "directory_generator.h"
#include "transfer/transfer_channel.h"
#include "transfer/transfer_channels.h"

using namespace turnavi;
using namespace turnavi::directory;

namespace {

class DirectoryDownload : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    store_ = std::make_unique<SettingsStore>(SettingsStore::atFile(dir_.filePath(QStringLiteral("t.conf"))));
    directory_ = std::make_unique<GazetelerDirectory>(*store_);
    client_ = std::make_unique<CGazeteler>();
    client_->SetNetObject(channels_.InetPool(0));
    // As the newspapers tab does: the directory that came is built into the tree.
    QObject::connect(client_.get(), &DirectorySource::finished, directory_.get(),
                     [this](std::shared_ptr<const DirectoryDocument> d) { directory_->BuildGazetelerTreeFrom(d); });
    ASSERT_TRUE(server_.start());
  }

  // The endings: the tree built from what came, or the source's failure.
  QSignalSpy succeeded() { return QSignalSpy(directory_.get(), &GazetelerDirectory::built); }
  QSignalSpy failed() { return QSignalSpy(client_.get(), &DirectorySource::failed); }
  QSignalSpy texts() { return QSignalSpy(client_.get(), &DirectorySource::progress); }

  QString url(const char* path) const {
    return QStringLiteral("http://127.0.0.1:%1%2").arg(server_.port()).arg(QLatin1String(path));
  }

  // Runs the download of url until it has ended one way or the other.
  void download(const QString& u) {
    QSignalSpy ok = succeeded();
    QSignalSpy bad = failed();
    client_->GetPage(u);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ok.count() + bad.count() > 0; }, 60000));
  }

  QTemporaryDir dir_;
  std::unique_ptr<SettingsStore> store_;
  transfer::TransferChannels channels_;
  std::unique_ptr<GazetelerDirectory> directory_;
  std::unique_ptr<CGazeteler> client_;
  devserver::DevServer server_{QStringLiteral(TURNAVI_SOURCE_DIR "/data")};
};

}  // namespace

TEST_F(DirectoryDownload, ShowsStateTextsThenBuildsTheTree) {
  store_->write(settings::kFavoriteSources, QStringLiteral("4"));
  QSignalSpy texts = this->texts();
  QSignalSpy ok = succeeded();
  QSignalSpy bad = failed();
  download(url("/test/gazeteler.shtml"));

  ASSERT_EQ(ok.count(), 1);
  EXPECT_EQ(bad.count(), 0);
  QStringList seen;
  for (const auto& t : texts) seen << t.at(0).toString();
  ASSERT_GE(seen.size(), 3);
  EXPECT_TRUE(seen.contains(QStringLiteral("Bağlanıyor")));
  EXPECT_EQ(seen.at(seen.size() - 2), QStringLiteral("İşlem tamamlandı"));
  EXPECT_EQ(seen.last(), QStringLiteral("Bilgiler alındı kullanıma hazırlanıyor"));

  const DirectoryTree& tree = directory_->model()->tree();
  EXPECT_NE(tree.find(QStringLiteral("P1")), nullptr);
  EXPECT_NE(tree.find(QStringLiteral("FG4")), nullptr);  // stored favourites applied
  ASSERT_NE(directory_->GazetelerDocument(), nullptr);
  EXPECT_GT(directory_->GazetelerDocument()->itemCount(), 100u);
}

TEST_F(DirectoryDownload, FailureReportsTheErrorTextAndKeepsTheTree) {
  download(url("/test/gazeteler.shtml"));
  const QString before = treeListing(directory_->model()->tree());

  QSignalSpy bad = failed();
  QSignalSpy ok = succeeded();
  server_.setRequestHook([](const devserver::DevRequest&) {
    devserver::DevResponse r = devserver::DevResponse::html(200, QByteArray(4000, 'x'));
    r.closeAfterBodyBytes = 10;  // the server drops the connection halfway
    return std::optional<devserver::DevResponse>(r);
  });
  download(url("/test/gazeteler.shtml"));
  ASSERT_EQ(bad.count(), 1);
  EXPECT_EQ(ok.count(), 0);
  EXPECT_EQ(bad.at(0).at(0).toString(), QStringLiteral("Sunucuyla bağlantı kesildi."));
  EXPECT_EQ(treeListing(directory_->model()->tree()), before);
}

TEST_F(DirectoryDownload, CancelEndsTheDownloadWithoutAWord) {
  server_.setResponseDelayMs(2000);
  QSignalSpy texts = this->texts();
  QSignalSpy ok = succeeded();
  QSignalSpy bad = failed();
  QSignalSpy asked(&server_, &devserver::DevServer::requestLogged);
  client_->GetPage(url("/test/gazeteler.shtml"));
  // The server has the request and holds its answer back.
  ASSERT_TRUE(asked.wait(5000));
  client_->Cancel();
  const qsizetype textsAtCancel = texts.count();
  // The connection is gone at the server: the answer can never come. Whatever the
  // cancel left queued is delivered.
  ASSERT_TRUE(QTest::qWaitFor([&] { return server_.openConnections() == 0; }, 5000));
  QCoreApplication::processEvents();
  EXPECT_EQ(ok.count() + bad.count(), 0);
  EXPECT_EQ(texts.count(), textsAtCancel);
  EXPECT_EQ(directory_->model()->tree().nodeCount(), 0);
}

TEST_F(DirectoryDownload, ErrorPagesAndForeignDocumentsFailAndKeepTheTree) {
  download(url("/test/gazeteler.shtml"));
  const QString before = treeListing(directory_->model()->tree());
  const auto documentBefore = directory_->GazetelerDocument();
  ASSERT_GT(directory_->model()->tree().nodeCount(), 3);

  const struct {
    const char* name;
    const char* path;
    int status;  // 0: the test server's own answer
    QByteArray body;
    const char* message;
  } cases[] = {
      {"missing file", "/test/no-such-file", 0, {}, "Sunucu HTTP 404 durum koduyla yanıt verdi (sayfa bulunamadı)."},
      {"server error with a directory body", "/test/gazeteler.shtml", 500,
       "<d><gruplar><grup id='9' caption='x'/></gruplar></d>", "Sunucu HTTP 500 durum koduyla yanıt verdi (sunucu hatası)."},
      {"html page", "/test/gazeteler.shtml", 200, "<html><body>Bakımdayız<br></body></html>",
       "Alınan belge bir gazeteler dizini değil."},
      {"other xml", "/test/gazeteler.shtml", 200, "<hata kod='1'/>",
       "Alınan belge bir gazeteler dizini değil."},
      {"directory followed by junk", "/test/gazeteler.shtml", 200,
       "<d><gruplar><grup id='9' caption='x'/></gruplar></d><html/>",
       "Alınan belge bir gazeteler dizini değil."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server_.setRequestHook([&c](const devserver::DevRequest&) -> std::optional<devserver::DevResponse> {
      if (c.status == 0) return std::nullopt;
      return devserver::DevResponse::html(c.status, c.body);
    });
    QSignalSpy ok = succeeded();
    QSignalSpy bad = failed();
    download(url(c.path));
    ASSERT_EQ(bad.count(), 1);
    EXPECT_EQ(ok.count(), 0);
    EXPECT_EQ(bad.at(0).at(0).toString(), QString::fromUtf8(c.message));
    EXPECT_EQ(treeListing(directory_->model()->tree()), before);
    EXPECT_EQ(directory_->GazetelerDocument(), documentBefore);
  }
}

TEST_F(DirectoryDownload, FiftyMegabyteDirectoryBuildsWhileTheEventLoopRuns) {
  directory::testing::GeneratorShape shape;
  shape.items = 420000;
  shape.newspapers = 150;
  shape.sections = 40;
  const QByteArray big = directory::testing::generateDirectory(shape);
  ASSERT_GT(big.size(), 50 * 1000 * 1000);
  server_.setRequestHook([&big](const devserver::DevRequest&) {
    return std::optional<devserver::DevResponse>(devserver::DevResponse::html(200, big));
  });
  // The UI thread keeps serving timers while the tree is built.
  int ticks = 0;
  QTimer ticker;
  QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
  QSignalSpy texts = this->texts();
  QObject::connect(client_.get(), &DirectorySource::progress, [&](const QString& t) {
    if (t == CGazeteler::kPreparingText) ticker.start(10);
  });
  download(url("/test/gazeteler.shtml"));
  ticker.stop();
  EXPECT_GT(ticks, 0);
  EXPECT_GT(directory_->model()->tree().nodeCount(), shape.items / 2);
  EXPECT_FALSE(directory_->building());
}

// The worker may still be building, or have a replaced tree queued to take down, when
// the directory goes: both end with it, nothing is left running or leaked.
TEST(GazetelerDirectory, GoesCleanlyWhileItsWorkerIsBusy) {
  QTemporaryDir dir;
  SettingsStore store = SettingsStore::atFile(dir.filePath(QStringLiteral("t.conf")));
  const QString page = QString::fromUtf8(directory::testing::generateDirectory({}));
  {
    GazetelerDirectory directory(store);
    ASSERT_TRUE(directory.BuildGazetelerTree(page));
  }
  {
    GazetelerDirectory directory(store);
    QSignalSpy built(&directory, &GazetelerDirectory::built);
    ASSERT_TRUE(directory.BuildGazetelerTree(page));
    ASSERT_TRUE(built.wait(60000));
    // The second build's end queues the first tree for the worker.
    ASSERT_TRUE(directory.BuildGazetelerTree(page));
    ASSERT_TRUE(built.wait(60000));
    EXPECT_GT(directory.model()->tree().nodeCount(), 20000);
  }
}

TEST(GazetelerDirectory, RefusesASecondBuildWhileOneRuns) {
  QTemporaryDir dir;
  SettingsStore store = SettingsStore::atFile(dir.filePath(QStringLiteral("t.conf")));
  GazetelerDirectory directory(store);
  QSignalSpy built(&directory, &GazetelerDirectory::built);
  const QString page = QString::fromUtf8(directory::testing::generateDirectory({}));
  ASSERT_TRUE(directory.BuildGazetelerTree(page));
  EXPECT_TRUE(directory.building());
  EXPECT_FALSE(directory.BuildGazetelerTree(QStringLiteral("<d/>")));
  ASSERT_TRUE(built.wait(60000));
  // Whatever the worker still had to hand back has been delivered.
  directory.waitForWorker();
  QCoreApplication::processEvents();
  EXPECT_EQ(built.count(), 1);
  EXPECT_GT(directory.model()->tree().nodeCount(), 20000);
  // A text that is not a directory replaces nothing; the next directory replaces
  // tree and document together.
  const auto document = directory.GazetelerDocument();
  QSignalSpy refused(&directory, &GazetelerDirectory::refused);
  ASSERT_TRUE(directory.BuildGazetelerTree(QStringLiteral("not xml")));
  ASSERT_TRUE(refused.wait(10000));
  EXPECT_EQ(built.count(), 1);
  EXPECT_GT(directory.model()->tree().nodeCount(), 20000);
  EXPECT_EQ(directory.GazetelerDocument(), document);
  ASSERT_TRUE(directory.BuildGazetelerTree(QStringLiteral("<d><grup id='1' caption='Tek'/></d>")));
  ASSERT_TRUE(built.wait(10000));
  EXPECT_EQ(directory.model()->tree().nodeCount(), 4);
  EXPECT_NE(directory.GazetelerDocument(), document);
}
