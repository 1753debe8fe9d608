// The window on a desktop with a window manager: the size and place it comes back at
// after restarts, both tabs reachable at every width, text that fits in the machine's
// fonts, Qt's own texts in Turkish and failures with the error icon.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QScreen>
#include <QLabel>
#include <QMessageBox>
#include <QMovie>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "core/settings_keys.h"
#include "mainwindow/gazeteler_download.h"
#include "mainwindow/license_dialog.h"
#include "mainwindow/link_window.h"
#include "mainwindow/splash.h"
#include "mainwindow/translations.h"
#include "support/qstring_printer.h"
#include "window_fixture.h"

namespace turnavi::mainwindow {
namespace {

using testing::RecordingBrowser;
using testing::TempSettings;

// A main window on the given settings, loaded and shown, with its frame known when a
// window manager frames it.
struct StartedWindow {
  explicit StartedWindow(const TempSettings& settings) : store(settings.open()) {
    MainWindowOptions o;
    o.programFolder = QStringLiteral(TURNAVI_SOURCE_DIR "/data/clips");
    o.searchEnginesText = testing::quietEngineDocument();
    o.browserFactory = [this](const QString& n, QWidget* p) { return new RecordingBrowser(n, p, &navigations); };
    o.prompts = &prompts;
    window = std::make_unique<frmMain>(store, std::move(o));
    window->Form_Load();
    window->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // The frame arrives with the window manager's reparenting.
    // (No frame after the wait: no window manager; the tests that need one skip.)
    static_cast<void>(QTest::qWaitFor([this] { return window->frameGeometry().size() != window->size(); }, 2000));
    QTest::qWait(300);  // the settled geometry's own configure events
  }
  bool framed() const { return window->frameGeometry().size() != window->size(); }

  SettingsStore store;
  std::vector<testing::Navigation> navigations;
  testing::RecordingPrompts prompts;
  std::unique_ptr<frmMain> window;
};

TEST(WindowGeometry, ComesBackAtTheSizeAndPlaceItWasClosedAt) {
  TempSettings settings;
  {
    // The first start: the defaults; the user moves and sizes the window.
    StartedWindow w(settings);
    if (!w.framed()) GTEST_SKIP() << "no window manager frames the windows of this display";
    w.window->move(40, 30);
    w.window->resize(900, 560);
    QTest::qWait(300);
    w.window->close();
  }
  std::vector<QRect> outer;
  for (int start = 0; start < 3; ++start) {
    StartedWindow w(settings);
    outer.push_back(w.window->frameGeometry());
    w.window->close();
  }
  for (size_t i = 0; i < outer.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(outer[i].size(), outer[0].size());
    EXPECT_EQ(outer[i].topLeft(), QPoint(40, 30));
  }
  // The stored outer size is the one the window had.
  const SettingsStore store = settings.open();
  EXPECT_DOUBLE_EQ(store.read(QStringLiteral("DeskTop"), QStringLiteral("MainWidth")).toDouble(),
                   TwipsScale::fromScreen().toTwipsX(outer.back().width()));
}

TEST(WindowGeometry, LinkWindowSizeIsKeptInTheSettings) {
  TempSettings settings;
  const QSize before = LinkWindow::rememberedSize();
  {
    StartedWindow w(settings);
    LinkWindow::setRememberedSize(QSize(640, 420));
    w.window->close();
  }
  LinkWindow::setRememberedSize(LinkWindow::kDefaultSize);
  {
    StartedWindow w(settings);
    EXPECT_EQ(LinkWindow::rememberedSize(), QSize(640, 420));
    w.window->close();
  }
  LinkWindow::setRememberedSize(before);
}

TEST(Tabs, BothTabsStayReachableAtEveryWidth) {
  TempSettings settings;
  StartedWindow w(settings);
  frmMain& m = *w.window;
  QTabBar* bar = m.Tabs()->tabBar();
  auto bothOnTheStrip = [&](const char* when) {
    SCOPED_TRACE(when);
    QApplication::processEvents();
    for (int i = 0; i < bar->count(); ++i) {
      const QRect r = bar->tabRect(i);
      EXPECT_GT(r.width(), 0) << i;
      EXPECT_TRUE(bar->rect().contains(r)) << i << " tab " << r.x() << "+" << r.width() << " in " << bar->width();
    }
  };
  // The narrowest window with the search tab selected, then wider again.
  m.selectTab(QStringLiteral("arama"));
  m.resize(10, m.height());
  QTest::qWait(200);
  bothOnTheStrip("narrowest window");
  // The splitter at its left clamp.
  m.imgSplitter_MouseDown();
  m.imgSplitter_MouseMove(-100000);
  m.imgSplitter_MouseUp();
  bothOnTheStrip("splitter at its left clamp");
  m.resize(1100, m.height());
  QTest::qWait(200);
  bothOnTheStrip("wide window, narrow pane");
  // A wide pane again: the whole captions are back.
  m.imgSplitter_MouseDown();
  m.imgSplitter_MouseMove(4000);
  m.imgSplitter_MouseUp();
  bothOnTheStrip("wide pane");
  for (int i = 0; i < bar->count(); ++i)
    EXPECT_GE(bar->tabRect(i).width(), bar->fontMetrics().horizontalAdvance(bar->tabText(i))) << i;
  EXPECT_EQ(bar->tabText(0), QStringLiteral("Arama"));
}

// Every control's whole text fits in it with the fonts the machine has.
void expectTextFits(const QWidget* w, const char* name) {
  ASSERT_NE(w, nullptr) << name;
  EXPECT_GE(w->width(), w->sizeHint().width()) << name;
  EXPECT_GE(w->height(), w->minimumSizeHint().height()) << name;
  // Inside its window.
  const QRect inWindow(w->mapTo(w->window(), QPoint(0, 0)), w->size());
  EXPECT_TRUE(w->window()->rect().contains(inWindow)) << name;
}

TEST(TextFits, ButtonsAndLabelsShowTheirWholeText) {
  frmLisans terms;
  expectTextFits(terms.acceptButton(), "terms: accept");
  expectTextFits(terms.declineButton(), "terms: decline");
  EXPECT_FALSE(terms.acceptButton()->geometry().intersects(terms.declineButton()->geometry()));

  TempSettings settings;
  StartedWindow w(settings);
  w.window->selectTab(QStringLiteral("gazeteler"));
  expectTextFits(w.window->cmdGetBaslik(), "Baslıkları Al");

  frmSplash about(true);
  const auto* rights = about.findChild<QLabel*>(QStringLiteral("lblRights"));
  expectTextFits(about.cmdTamam(), "About: Tamam");
  expectTextFits(about.lblVersion(), "About: version");
  ASSERT_NE(rights, nullptr);
  EXPECT_GE(rights->width() * std::max(1, rights->height() / rights->fontMetrics().height()),
            rights->fontMetrics().horizontalAdvance(rights->text()));
  EXPECT_FALSE(about.cmdTamam()->geometry().intersects(rights->geometry()));
  EXPECT_FALSE(about.cmdTamam()->geometry().intersects(about.lblVersion()->geometry()));
  EXPECT_TRUE(about.rect().contains(rights->geometry()));
}

TEST(TextFits, TheDownloadDialogShowsItsWholeClip) {
  const QString clip = QStringLiteral(TURNAVI_SOURCE_DIR "/data/clips/filecopy.gif");
  QMovie movie(clip);
  ASSERT_TRUE(movie.jumpToFrame(0));
  frmGazetelerDownload dialog(clip);
  const auto* animation = dialog.findChild<QLabel*>(QStringLiteral("Animation1"));
  ASSERT_NE(animation, nullptr);
  EXPECT_EQ(animation->size(), movie.currentImage().size());
  EXPECT_TRUE(dialog.rect().contains(animation->geometry()));
}

TEST(DownloadDialog, TheTitleHasRoomAndTheDialogStaysInTheAvailableArea) {
  frmGazetelerDownload dialog(QStringLiteral(TURNAVI_SOURCE_DIR "/data/clips/filecopy.gif"));
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  // A title bar draws its title in a bold face, with the icon and buttons beside it.
  QFont bold = dialog.font();
  bold.setBold(true);
  EXPECT_GT(dialog.width(), QFontMetrics(bold).horizontalAdvance(dialog.windowTitle()) + 100);
  EXPECT_TRUE(dialog.screen()->availableGeometry().contains(dialog.frameGeometry()));
  // The contents stay in the middle of the wider dialog.
  const QRect button = dialog.Command1()->geometry();
  EXPECT_LE(std::abs(button.center().x() - dialog.width() / 2), 2);
  EXPECT_TRUE(dialog.rect().contains(dialog.lblState()->geometry()));
  dialog.done(0);
}

TEST(Turkish, QtsOwnTextsAreTurkish) {
  ASSERT_TRUE(installTurkishTranslations()) << "qtbase_tr.qm not found: install qt6-translations-l10n";
  QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Save);
  EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("İptal"));
  EXPECT_NE(box.button(QDialogButtonBox::Save)->text(), QStringLiteral("Save"));
  EXPECT_EQ(QLocale().language(), QLocale::Turkish);
}

TEST(Prompts, FailuresShowTheErrorIconMessagesTheInformationIcon) {
  struct Case {
    bool error;
    QMessageBox::Icon icon;
  };
  for (const Case c : {Case{true, QMessageBox::Critical}, Case{false, QMessageBox::Information}}) {
    QMessageBox::Icon seen = QMessageBox::NoIcon;
    QTimer::singleShot(0, [&] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        seen = box->icon();
        box->accept();
      }
    });
    if (c.error)
      systemPrompts().error(nullptr, QStringLiteral("olmadı"));
    else
      systemPrompts().message(nullptr, QStringLiteral("oldu"));
    EXPECT_EQ(seen, c.icon) << c.error;
  }
}

TEST(Prompts, TextsFromOutsideShowAsPlainTextWithoutLinks) {
  // An engine file's name as the start-up problem list shows it.
  const QString text = QStringLiteral("<a href=\"file:///etc/passwd\"><h1>Motor</h1></a>: ScriptCode yok");
  for (const bool error : {false, true}) {
    Qt::TextFormat format = Qt::RichText;
    bool linkLabel = true;
    QTimer::singleShot(0, [&] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        format = box->textFormat();
        linkLabel = false;
        for (const QLabel* label : box->findChildren<QLabel*>())
          if (label->text() == text) linkLabel = label->textFormat() != Qt::PlainText;
        box->accept();
      }
    });
    if (error)
      systemPrompts().error(nullptr, text);
    else
      systemPrompts().message(nullptr, text);
    EXPECT_EQ(format, Qt::PlainText) << error;
    EXPECT_FALSE(linkLabel) << error;
  }
}

}  // namespace
}  // namespace turnavi::mainwindow
