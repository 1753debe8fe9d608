// A search from the window against the local test server acting as the engines'
// proxy: the list fills during the search in arrival order and is rebuilt sorted at
// the end; the progress window in the corner of the screen's available area, leaving
// the keyboard to the query box; its three ways to close; what the list says when a
// search found nothing or was cancelled.
#include <gtest/gtest.h>

#include <cstdlib>

#include <QApplication>
#include <QCheckBox>
#include <QScrollBar>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>

#include "core/settings_keys.h"
#include "core/settings_store.h"
#include "mainwindow/busy_animation.h"
#include "mainwindow/result_list.h"
#include "mainwindow/search_progress.h"
#include "dev_server.h"
#include "search/engine_loader.h"
#include "search/search_engines.h"
#include "transfer/transfer_channel.h"
#include "transfer/transfer_channels.h"
#include "window_fixture.h"

namespace turnavi::mainwindow {
namespace {

class SearchWindowTest : public ::testing::Test {
 protected:
  SearchWindowTest() : server_(QStringLiteral(TURNAVI_SOURCE_DIR "/data")), w_(BuiltInSearchEnginesText()) {}

  void SetUp() override {
    ASSERT_TRUE(server_.start()) << server_.errorString().toStdString();
    w_.load();
    w_.window->channels().Manager()->setProxy(
        QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), server_.port()));
    w_.window->engines().setAllChecked(false);
    w_.window->engines().setChecked(QStringLiteral("google"), true);
    w_.window->engines().setChecked(QStringLiteral("dmoz"), true);
    w_.window->resize(960, 540);
    w_.window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w_.window.get()));
  }

  // Holds back google's answers by `ms`.
  void delayGoogle(int ms) {
    server_.setRequestHook([this, ms](const devserver::DevRequest& req) -> std::optional<devserver::DevResponse> {
      if (req.host != QLatin1String("www.google.com")) return std::nullopt;
      devserver::DevResponse r = server_.route(req);
      r.delayMs = ms;
      return r;
    });
  }

  void typeAndSearch(const QString& text) {
    w_.window->txtAra()->setText(text);
    QTest::keyClick(w_.window->txtAra(), Qt::Key_Return);
  }

  frmMain& m() { return *w_.window; }

  devserver::DevServer server_;
  testing::WindowUnderTest w_;
};

bool sortedAscending(const QVector<ResultRow>& rows) {
  QVector<ResultRow> sorted = rows;
  sortResultRows(sorted, 0, false);
  return sorted == rows;
}

TEST_F(SearchWindowTest, ListFillsDuringTheSearchAndIsRebuiltSortedAtTheEnd) {
  // Long enough that dmoz's rows are seen alone even on a busy machine.
  delayGoogle(4000);
  typeAndSearch(QStringLiteral("kitap"));

  // Searching: the button is disabled, the animation plays, the progress window shows
  // one row per engine taking part, in the screen's bottom right corner.
  EXPECT_FALSE(m().cmdAra()->isEnabled());
  EXPECT_TRUE(m().ToolbarAnimation()->isPlaying());
  frmSearch* progress = m().searchWindow();
  ASSERT_NE(progress, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(progress));
  EXPECT_EQ(progress->windowTitle(), QStringLiteral("Turnavi Arama"));
  EXPECT_EQ(progress->listEngineProgress()->topLevelItemCount(), 2);
  EXPECT_EQ(progress->rowTexts(QStringLiteral("dmoz")).value(0), QStringLiteral("Dmoz"));
  const QRect screen = progress->screen()->availableGeometry();
  // Within a pixel: a window manager keeps the frame on the screen and Qt's idea of
  // the frame's extent may differ from the manager's by its border's last pixel.
  const QPoint offCorner = progress->frameGeometry().bottomRight() - screen.bottomRight();
  EXPECT_LE(std::abs(offCorner.x()), 1) << offCorner.x();
  EXPECT_LE(std::abs(offCorner.y()), 1) << offCorner.y();
  EXPECT_FALSE(m().ListSearchResult()->sortState().on);

  // dmoz answers first: its rows arrive while google's page is held back.
  QTRY_VERIFY_WITH_TIMEOUT(m().ListSearchResult()->rowCount() >= 10, 10000);
  ASSERT_NE(m().searchWindow(), nullptr);
  const QVector<ResultRow> during = m().ListSearchResult()->rows();
  for (const ResultRow& r : during) EXPECT_EQ(r.engine, QStringLiteral("Dmoz"));
  // The poll shows each engine's status and count.
  QTRY_COMPARE_WITH_TIMEOUT(progress->rowTexts(QStringLiteral("dmoz")).value(2), QStringLiteral("10"), 5000);

  // The end: the window closes by itself, the list is rebuilt and sorted.
  QTRY_VERIFY_WITH_TIMEOUT(m().searchWindow() == nullptr, 20000);
  EXPECT_TRUE(m().cmdAra()->isEnabled());
  EXPECT_FALSE(m().ToolbarAnimation()->isPlaying());
  EXPECT_EQ(m().ToolbarAnimation()->count(), 0);
  const QVector<ResultRow> rows = m().ListSearchResult()->rows();
  ASSERT_EQ(rows.size(), 20);
  EXPECT_TRUE(m().ListSearchResult()->sortState().on);
  EXPECT_TRUE(sortedAscending(rows));
  // The engines' hits interleave: every first hit, then every second one ...
  EXPECT_TRUE(rows[0].text.startsWith(QStringLiteral("01  ")));
  EXPECT_TRUE(rows[1].text.startsWith(QStringLiteral("01  ")));
  EXPECT_NE(rows[0].engine, rows[1].engine);
  EXPECT_EQ(rows[0].tag, QStringLiteral("type|LI"));
}

TEST_F(SearchWindowTest, CancelAndTheCloseBoxEndTheSearch) {
  delayGoogle(30000);  // google never answers in time
  for (const bool useCancelButton : {true, false}) {
    SCOPED_TRACE(useCancelButton ? "İptal" : "close box");
    typeAndSearch(QStringLiteral("kitap"));
    frmSearch* progress = m().searchWindow();
    ASSERT_NE(progress, nullptr);
    ASSERT_TRUE(m().ToolbarAnimation()->isPlaying());
    QTRY_VERIFY_WITH_TIMEOUT(m().ListSearchResult()->rowCount() == 10, 10000);
    if (useCancelButton)
      QTest::mouseClick(progress->cmdCancel(), Qt::LeftButton);
    else
      progress->close();
    QTRY_VERIFY_WITH_TIMEOUT(m().searchWindow() == nullptr, 5000);
    EXPECT_TRUE(m().cmdAra()->isEnabled());
    EXPECT_FALSE(m().ToolbarAnimation()->isPlaying());
    EXPECT_EQ(m().ToolbarAnimation()->count(), 0);
    // What arrived is rebuilt sorted; google's channel was cancelled.
    EXPECT_EQ(m().ListSearchResult()->rowCount(), 10);
    EXPECT_TRUE(m().ListSearchResult()->sortState().on);
    EXPECT_FALSE(m().engines().engines().Item(QStringLiteral("google"))->Channel()->StillExecuting());
  }
}

TEST_F(SearchWindowTest, EnterAgainDuringASearchKeepsOneWindowAndOneBusyPeriod) {
  delayGoogle(30000);
  typeAndSearch(QStringLiteral("kitap"));
  frmSearch* progress = m().searchWindow();
  ASSERT_NE(progress, nullptr);
  typeAndSearch(QStringLiteral("roman"));  // the button is disabled; Enter still runs the command
  EXPECT_EQ(m().searchWindow(), progress);  // the open window is not loaded again
  EXPECT_EQ(progress->listEngineProgress()->topLevelItemCount(), 2);
  EXPECT_EQ(m().ToolbarAnimation()->count(), 1);
  QTest::mouseClick(progress->cmdCancel(), Qt::LeftButton);
  QTRY_VERIFY_WITH_TIMEOUT(m().searchWindow() == nullptr, 5000);
  // One search ended: the animation has stopped for good.
  EXPECT_EQ(m().ToolbarAnimation()->count(), 0);
  EXPECT_FALSE(m().ToolbarAnimation()->isPlaying());
}

// With no engine ticked the search does not start: no progress window, no busy
// animation, the list as it was; the window says so and where engines are chosen.
TEST_F(SearchWindowTest, NoEngineTickedStartsNothingAndSaysWhereToChoose) {
  m().engines().setAllChecked(false);
  m().ListSearchResult()->addRow(makeResultRow(QStringLiteral("1"), QStringLiteral("eski"), QString(),
                                               QStringLiteral("http://x.example/"), QStringLiteral("X")));
  const size_t before = w_.prompts.messages.size();
  QTest::mouseClick(m().cmdAra(), Qt::LeftButton);
  EXPECT_EQ(m().searchWindow(), nullptr);
  EXPECT_TRUE(m().cmdAra()->isEnabled());
  EXPECT_FALSE(m().ToolbarAnimation()->isPlaying());
  EXPECT_EQ(m().ToolbarAnimation()->count(), 0);
  EXPECT_EQ(m().ListSearchResult()->rowCount(), 1);
  ASSERT_EQ(w_.prompts.messages.size(), before + 1);
  EXPECT_EQ(w_.prompts.messages.back(),
            QStringLiteral("Hiçbir arama motoru seçili olmadığı için arama başlatılmadı.\n"
                           "Aramak istediğiniz motorları, arama panelinin altındaki motor listesinde işaretleyin."));
  EXPECT_EQ(m().focusWidget(), m().tvSearchEngines());  // the engine list is where to choose
  // Enter in the query box is the same command.
  typeAndSearch(QStringLiteral("kitap"));
  EXPECT_EQ(m().searchWindow(), nullptr);
  EXPECT_EQ(w_.prompts.messages.size(), before + 2);

  // One engine ticked again: the search runs.
  m().engines().setChecked(QStringLiteral("dmoz"), true);
  typeAndSearch(QStringLiteral("kitap"));
  ASSERT_NE(m().searchWindow(), nullptr);
  QTRY_VERIFY_WITH_TIMEOUT(m().searchWindow() == nullptr, 20000);
  EXPECT_EQ(w_.prompts.messages.size(), before + 2);
}

TEST_F(SearchWindowTest, FailedEnginesAreToldUnderTheListUntilTheNextSearch) {
  // google's pages fail; dmoz answers.
  server_.setRequestHook([](const devserver::DevRequest& req) -> std::optional<devserver::DevResponse> {
    if (req.host == QLatin1String("www.google.com")) return devserver::DevResponse::html(500, "<html></html>");
    return std::nullopt;
  });
  w_.window->engines().engines().Item(QStringLiteral("google"))->Channel();
  typeAndSearch(QStringLiteral("kitap"));
  QTRY_VERIFY_WITH_TIMEOUT(m().searchWindow() == nullptr, 20000);
  const QString told = m().ListSearchResult()->failureLabel()->text();
  // google's script sees the error page as a page; whatever it made of it, dmoz did not fail.
  EXPECT_FALSE(told.contains(QStringLiteral("Dmoz"))) << told.toStdString();

  // Every engine failing: the line says so.
  w_.window->channels().Manager()->setProxy(QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), 1));
  typeAndSearch(QStringLiteral("kitap"));
  QTRY_VERIFY_WITH_TIMEOUT(m().searchWindow() == nullptr, 20000);
  QLabel* line = m().ListSearchResult()->failureLabel();
  EXPECT_TRUE(line->isVisible());
  EXPECT_TRUE(line->text().startsWith(QStringLiteral("Hiçbir arama motoru sonuç veremedi: "))) << line->text().toStdString();
  EXPECT_TRUE(line->text().contains(QStringLiteral("Google (")));
  EXPECT_TRUE(line->text().contains(QStringLiteral("Dmoz (")));
  EXPECT_EQ(m().ListSearchResult()->rowCount(), 0);

  // The next search clears it as it starts.
  w_.window->channels().Manager()->setProxy(
      QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), server_.port()));
  server_.setRequestHook({});
  typeAndSearch(QStringLiteral("kitap"));
  EXPECT_FALSE(line->isVisible());
  QTRY_VERIFY_WITH_TIMEOUT(m().searchWindow() == nullptr, 20000);
  EXPECT_FALSE(line->isVisible());
}

TEST_F(SearchWindowTest, FiguresInTheProgressWindowAndTheEngineStatusDialog) {
  delayGoogle(4000);
  typeAndSearch(QStringLiteral("kitap"));
  QPointer<frmSearch> progress = m().searchWindow();
  ASSERT_NE(progress, nullptr);
  QTreeWidget* list = progress->listEngineProgress();
  ASSERT_EQ(list->columnCount(), 7);
  EXPECT_EQ(list->headerItem()->text(2), QStringLiteral("Link Sayısı"));
  EXPECT_EQ(list->headerItem()->text(3), QStringLiteral("İlk yanıt (ms)"));
  // dmoz's figures once it has ended, while google is held back: first answer, total
  // time, pages; no error.
  QTRY_VERIFY_WITH_TIMEOUT(!progress || progress->rowTexts(QStringLiteral("dmoz")).value(1) == QStringLiteral("Bitti"),
                           5000);
  ASSERT_TRUE(progress);
  progress->updateRows(m().search().session().progressRows());
  const QStringList dmoz = progress->rowTexts(QStringLiteral("dmoz"));
  EXPECT_FALSE(dmoz.value(3).isEmpty());
  EXPECT_FALSE(dmoz.value(4).isEmpty());
  EXPECT_GE(dmoz.value(5).toInt(), 1);
  EXPECT_TRUE(dmoz.value(6).isEmpty());
  QTRY_VERIFY_WITH_TIMEOUT(m().searchWindow() == nullptr, 20000);

  // Araçlar → Motor durumu: the session's table.
  m().menuClick(m().menu().indexOfKey(QStringLiteral("mnuMotorDurumu")));
  frmEngineStatus* status = m().search().engineStatusWindow();
  ASSERT_NE(status, nullptr);
  EXPECT_EQ(status->windowTitle(), QStringLiteral("Motor durumu"));
  ASSERT_EQ(status->table()->topLevelItemCount(), 2);
  const QTreeWidgetItem* first = status->table()->topLevelItem(0);
  EXPECT_EQ(first->text(0), QStringLiteral("Dmoz"));
  EXPECT_EQ(first->text(1), QStringLiteral("1"));   // searches
  EXPECT_EQ(first->text(4), QStringLiteral("10"));  // hits
  // A second search adds to the session's sums; the open dialog follows.
  server_.setRequestHook({});
  typeAndSearch(QStringLiteral("roman"));
  QTRY_VERIFY_WITH_TIMEOUT(m().searchWindow() == nullptr, 20000);
  EXPECT_EQ(status->table()->topLevelItem(0)->text(1), QStringLiteral("2"));
  status->close();
}

TEST_F(SearchWindowTest, TheMergedViewIsRememberedInTheSettings) {
  ResultList* list = m().ListSearchResult();
  EXPECT_FALSE(list->merged());
  list->mergeBox()->click();
  EXPECT_TRUE(list->merged());
  EXPECT_EQ(w_.store.read(settings::kMergedView), QStringLiteral("1"));
  typeAndSearch(QStringLiteral("kitap"));
  QTRY_VERIFY_WITH_TIMEOUT(m().searchWindow() == nullptr, 20000);
  EXPECT_EQ(list->header()->count(), 4);
  for (const ResultRow& r : list->rows()) EXPECT_EQ(r.engineCount, r.engine.split(QStringLiteral(", ")).size());

  // A window loaded with these settings starts merged.
  testing::WindowUnderTest again(BuiltInSearchEnginesText());
  again.store.write(settings::kMergedView, QStringLiteral("1"));
  again.load();
  EXPECT_TRUE(again.window->ListSearchResult()->merged());
  EXPECT_TRUE(again.window->ListSearchResult()->mergeBox()->isChecked());
}

TEST_F(SearchWindowTest, TheListSaysHowASearchEnded) {
  const QString cancelledTen = QStringLiteral("Arama iptal edildi. O ana kadar gelen 10 sonuç listede.");
  const QString cancelledNone = QStringLiteral("Arama iptal edildi. O ana kadar hiç sonuç gelmemişti.");
  // Answers: a page with no hits from every engine; dmoz answers and google is held
  // back; both held back; both answer.
  const auto empty = [](const devserver::DevRequest&) -> std::optional<devserver::DevResponse> {
    return devserver::DevResponse::html(200, "<html><body>yok</body></html>");
  };
  const auto googleLate = [this](const devserver::DevRequest& req) -> std::optional<devserver::DevResponse> {
    if (req.host != QLatin1String("www.google.com")) return std::nullopt;
    devserver::DevResponse r = server_.route(req);
    r.delayMs = 30000;
    return r;
  };
  const auto bothLate = [this](const devserver::DevRequest& req) -> std::optional<devserver::DevResponse> {
    devserver::DevResponse r = server_.route(req);
    r.delayMs = 30000;
    return r;
  };
  const struct {
    const char* name;
    devserver::RequestHook hook;
    bool cancel;
    int rows;
    QString said;
  } cases[] = {
      {"no hits", empty, false, 0, QStringLiteral("Sonuç bulunamadı")},
      {"cancelled after ten hits", googleLate, true, 10, cancelledTen},
      {"cancelled before any", bothLate, true, 0, cancelledNone},
      {"hits", {}, false, 20, QString()},
  };
  QLabel* notice = m().ListSearchResult()->noticeLabel();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server_.setRequestHook(c.hook);
    typeAndSearch(QStringLiteral("kitap"));
    EXPECT_FALSE(notice->isVisible());  // cleared as the search starts
    frmSearch* progress = m().searchWindow();
    ASSERT_NE(progress, nullptr);
    if (c.cancel) {
      if (c.rows > 0) QTRY_VERIFY_WITH_TIMEOUT(m().ListSearchResult()->rowCount() == c.rows, 10000);
      QTest::mouseClick(progress->cmdCancel(), Qt::LeftButton);
    }
    QTRY_VERIFY_WITH_TIMEOUT(m().searchWindow() == nullptr, 20000);
    // What had arrived stays.
    EXPECT_EQ(m().ListSearchResult()->rowCount(), c.rows);
    EXPECT_EQ(notice->text(), c.said);
    EXPECT_EQ(notice->isVisible(), !c.said.isEmpty());
  }
}

TEST_F(SearchWindowTest, AnEmptyQueryIsNotSent) {
  int requests = 0;
  server_.setRequestHook([&requests](const devserver::DevRequest&) -> std::optional<devserver::DevResponse> {
    ++requests;
    return std::nullopt;
  });
  for (const QString& typed : {QString(), QStringLiteral("   ")}) {
    SCOPED_TRACE(typed.size());
    typeAndSearch(typed);
    EXPECT_EQ(m().searchWindow(), nullptr);
    EXPECT_TRUE(m().cmdAra()->isEnabled());
    EXPECT_FALSE(m().ToolbarAnimation()->isPlaying());
    EXPECT_EQ(m().focusWidget(), m().txtAra());
  }
  EXPECT_TRUE(w_.prompts.messages.empty());
  EXPECT_EQ(requests, 0);
}

TEST_F(SearchWindowTest, TheProgressWindowLeavesTheKeyboardToTheQueryBox) {
  delayGoogle(30000);
  m().activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&m()));
  m().txtAra()->setFocus();
  typeAndSearch(QStringLiteral("kitap"));
  frmSearch* progress = m().searchWindow();
  ASSERT_NE(progress, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(progress));
  // The window manager does not hand the new window the keyboard, now or a moment later.
  EXPECT_FALSE(QTest::qWaitFor([this] { return QApplication::activeWindow() != &m(); }, 1000));
  EXPECT_EQ(QApplication::activeWindow(), &m());
  EXPECT_EQ(QApplication::focusWidget(), m().txtAra());
  // Typing goes on into the query box.
  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral(" roman"));
  EXPECT_EQ(m().txtAra()->text(), QStringLiteral("kitap roman"));
  progress->close();
  QTRY_VERIFY_WITH_TIMEOUT(m().searchWindow() == nullptr, 5000);
}

TEST(SearchProgressWindow, EveryEnginesRowShowsWithinTheAvailableArea) {
  for (const int engines : {2, 16, 60}) {
    SCOPED_TRACE(engines);
    QVector<ProgressRow> rows;
    for (int i = 0; i < engines; ++i)
      rows.push_back({QStringLiteral("e%1").arg(i), QStringLiteral("Motor %1").arg(i), {}, {}, {}, {}, {}, {}});
    auto* window = new frmSearch();
    window->loadRows(rows);
    window->show();
    window->moveToCorner();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    const QRect area = window->screen()->availableGeometry();
    QTRY_VERIFY_WITH_TIMEOUT(area.contains(window->frameGeometry()), 3000);
    QTreeWidget* list = window->listEngineProgress();
    if (engines <= 16) {
      // No scroll bar: every row is in view.
      EXPECT_FALSE(list->verticalScrollBar()->isVisible());
      EXPECT_LE(list->visualItemRect(list->topLevelItem(engines - 1)).bottom(), list->viewport()->height());
    }
    // "İptal" below the list, inside the window.
    EXPECT_GE(window->cmdCancel()->geometry().top(), list->geometry().bottom());
    EXPECT_LE(window->cmdCancel()->geometry().bottom(), window->height());
    window->close();
  }
}

TEST(SearchMode, FromTheSelectedOption) {
  EXPECT_EQ(searchModeForOption(0), QStringLiteral("AND"));
  EXPECT_EQ(searchModeForOption(1), QStringLiteral("OR"));
  EXPECT_EQ(searchModeForOption(2), QStringLiteral("ORDER"));
}

}  // namespace
}  // namespace turnavi::mainwindow
