// The window without a mouse: every Alt+letter leads to one place, and the tabs switch
// with Ctrl+Tab wherever the focus is.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QFrame>
#include <QImage>
#include <QPixmap>
#include <QToolButton>
#include <QApplication>

#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include "mainwindow/pane.h"
#include "window_fixture.h"

namespace turnavi::mainwindow {
namespace {

// The letter after the "&" of a caption ("&&" is a plain "&"); empty when none.
QString mnemonic(const QString& caption) {
  for (int i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != QLatin1Char('&')) continue;
    if (caption[i + 1] == QLatin1Char('&')) {
      ++i;
      continue;
    }
    return caption.mid(i + 1, 1).toLower();
  }
  return QString();
}

// A name for the focus widget in messages: its object name, else its class and parent's.
QString describe(const QWidget* w) {
  if (!w) return QStringLiteral("(none)");
  QString name = w->objectName();
  if (name.isEmpty())
    name = QString::fromLatin1(w->metaObject()->className()) + QStringLiteral(" in ") +
           (w->parentWidget() ? w->parentWidget()->objectName() : QString());
  return name;
}

// Whether a user sees `w`: shown, with some of it on the window and, at its centre,
// itself or one of its children rather than a control lying over it.
bool seenOnScreen(const QWidget* w, const QWidget* window) {
  if (!w->isVisible() || w->width() <= 0 || w->height() <= 0) return false;
  const QPoint centre = w->mapTo(window, w->rect().center());
  if (!window->rect().contains(centre)) return false;
  const QWidget* top = window->childAt(centre);
  return top == w || (top && w->isAncestorOf(top));
}

// Tab from the query box around the window: every stop is a control a user sees, and
// the walk comes back to the query box.
QList<QWidget*> walkWithTab(frmMain& m, QWidget* from, int limit, std::string* log) {
  QList<QWidget*> stops;
  from->setFocus(Qt::TabFocusReason);
  for (int i = 0; i < limit; ++i) {
    QWidget* at = QApplication::focusWidget();
    if (!at) break;
    QTest::keyClick(at, Qt::Key_Tab);
    QWidget* next = QApplication::focusWidget();
    *log += describe(next).toStdString() + " > ";
    if (next == from) break;
    stops << next;
  }
  (void)m;
  return stops;
}

TEST(Keyboard, NoTwoAltLettersOfTheWindowCollide) {
  testing::WindowUnderTest w;
  w.load();
  frmMain& m = *w.window;
  // Alt+letter owners: the menu bar's menus and every button of the window.
  QMap<QString, QStringList> owners;
  for (QAction* a : m.tbrMenu()->actions())
    if (a->isVisible() && !mnemonic(a->text()).isEmpty()) owners[mnemonic(a->text())] << a->text();
  for (QAbstractButton* b : m.findChildren<QAbstractButton*>())
    if (!mnemonic(b->text()).isEmpty()) owners[mnemonic(b->text())] << b->text();
  ASSERT_FALSE(owners.isEmpty());
  EXPECT_TRUE(owners.contains(QStringLiteral("a"))) << "the Araçlar menu keeps Alt+A";
  for (auto it = owners.cbegin(); it != owners.cend(); ++it)
    EXPECT_EQ(it.value().size(), 1) << "Alt+" << it.key().toStdString() << ": "
                                    << it.value().join(QStringLiteral(", ")).toStdString();
}

struct TabKeyCase {
  const char* name;
  const char* startTab;
  Qt::Key key;
  Qt::KeyboardModifiers modifiers;
  const char* expectedTab;
};

class TabKeys : public ::testing::TestWithParam<TabKeyCase> {};

TEST_P(TabKeys, SwitchTheTabsFromTheQueryBox) {
  const TabKeyCase& c = GetParam();
  testing::WindowUnderTest w;
  w.load();
  frmMain& m = *w.window;
  m.resize(960, 540);
  m.show();
  m.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&m));
  m.selectTab(QString::fromLatin1(c.startTab));
  // The focus where a user types (on the newspapers page the query box is hidden: the tab strip).
  QWidget* focus = m.txtAra()->isVisible() ? static_cast<QWidget*>(m.txtAra()) : static_cast<QWidget*>(m.Tabs()->tabBar());
  focus->setFocus();
  QTest::keyClick(focus, c.key, c.modifiers);
  const QTabWidget* tabs = m.Tabs();
  EXPECT_EQ(tabs->tabBar()->tabData(tabs->currentIndex()).toString(), QString::fromLatin1(c.expectedTab));
}

INSTANTIATE_TEST_SUITE_P(
    Keys, TabKeys,
    ::testing::Values(TabKeyCase{"ctrl_tab", "arama", Qt::Key_Tab, Qt::ControlModifier, "gazeteler"},
                      TabKeyCase{"ctrl_tab_wraps", "gazeteler", Qt::Key_Tab, Qt::ControlModifier, "arama"},
                      TabKeyCase{"ctrl_shift_tab", "gazeteler", Qt::Key_Backtab,
                                 Qt::ControlModifier | Qt::ShiftModifier, "arama"},
                      TabKeyCase{"ctrl_shift_tab_wraps", "arama", Qt::Key_Backtab,
                                 Qt::ControlModifier | Qt::ShiftModifier, "gazeteler"},
                      TabKeyCase{"ctrl_page_down", "arama", Qt::Key_PageDown, Qt::ControlModifier, "gazeteler"},
                      TabKeyCase{"ctrl_page_up", "gazeteler", Qt::Key_PageUp, Qt::ControlModifier, "arama"}),
    [](const ::testing::TestParamInfo<TabKeyCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace turnavi::mainwindow

namespace turnavi::mainwindow {
namespace {

struct WalkCase {
  const char* name;
  const char* tab;
  bool easyMenu;
  // The stops after the first one, in order, up to the first one again.
  const char* stops;
};

class KeyboardWalk : public ::testing::TestWithParam<WalkCase> {};

TEST_P(KeyboardWalk, TabVisitsWhatIsSeenInReadingOrderAndComesBack) {
  const WalkCase& c = GetParam();
  testing::WindowUnderTest w;
  w.load();
  frmMain& m = *w.window;
  m.resize(1100, 700);
  m.show();
  m.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&m));
  m.selectTab(QString::fromLatin1(c.tab));
  if (c.easyMenu) m.picDugme2_Click();
  QWidget* first = c.easyMenu ? static_cast<QWidget*>(m.frameEasyMenu()) : static_cast<QWidget*>(m.Tabs()->tabBar());
  std::string log;
  const QList<QWidget*> stops = walkWithTab(m, first, 40, &log);
  EXPECT_EQ(QApplication::focusWidget(), first) << "Tab never came back: " << log;
  for (QWidget* s : stops) EXPECT_TRUE(seenOnScreen(s, &m)) << describe(s).toStdString() << " is not seen: " << log;
  EXPECT_EQ(log, c.stops);
}

INSTANTIATE_TEST_SUITE_P(
    Window, KeyboardWalk,
    ::testing::Values(
        WalkCase{"search_page", "arama", false,
                 "txtAra > cmdAra > optAND0 > ComboResultNum > tvSearchEngines > picDugme2 > imgSplitter > txtSuz > "
                 "chkBirlestir > ListSearchResultView > TabsBar > "},
        WalkCase{"newspapers_page", "gazeteler", false, "cmdGetBaslik > picDugme2 > imgSplitter > TabsBar > "},
        WalkCase{"easy_menu", "arama", true, "txtSuz > chkBirlestir > ListSearchResultView > frameEasyMenu > "}),
    [](const ::testing::TestParamInfo<WalkCase>& i) { return std::string(i.param.name); });

// A shown window with the keyboard, the splitter at 5000 twips (room for the left pane's
// content, which the splitter never goes left of, and for moves either way).
struct KeyboardWindow {
  testing::WindowUnderTest w;
  frmMain& m;
  KeyboardWindow() : m((w.load(), *w.window)) {
    m.resize(1100, 700);
    m.show();
    m.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&m));
    double x = 5000;
    m.SizeControls(x);
  }
  // Tab from the query box until `target` has the focus; false when it never does.
  bool tabTo(QWidget* target, int limit = 40) {
    m.txtAra()->setFocus(Qt::TabFocusReason);
    for (int i = 0; i < limit && QApplication::focusWidget() != target; ++i)
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    return QApplication::focusWidget() == target;
  }
  // The colour a user sees in the middle of `w`.
  static QColor middleColour(QWidget* w) {
    const QImage shot = w->grab().toImage();
    return shot.pixelColor(shot.width() / 2, shot.height() / 2);
  }
};

struct SplitterKeyCase {
  const char* name;
  Qt::Key key;
  int presses;
  // Where the splitter ends: moved left or right of 5000, or at its narrowest (at least
  // 1500 twips, and as far left as the pane's content allows: a further Left does not
  // move it) or widest (8000 twips left for the content).
  enum { Left, Right, Narrowest, Widest } end;
};

class SplitterKeys : public ::testing::TestWithParam<SplitterKeyCase> {};

TEST_P(SplitterKeys, TheSplitterTakesTheFocusAndMovesWithTheKeys) {
  const SplitterKeyCase& c = GetParam();
  KeyboardWindow k;
  frmMain& m = k.m;
  QFrame* splitter = m.imgSplitter();
  m.txtAra()->setFocus(Qt::TabFocusReason);
  const QColor unfocused = KeyboardWindow::middleColour(splitter);
  ASSERT_TRUE(k.tabTo(splitter)) << "Tab never reaches the splitter";
  EXPECT_NE(KeyboardWindow::middleColour(splitter), unfocused) << "the focused splitter looks as before";
  const double before = m.rectOf(splitter).left;
  ASSERT_NEAR(before, 5000, 20);
  for (int i = 0; i < c.presses; ++i) QTest::keyClick(splitter, c.key);
  const double after = m.rectOf(splitter).left;
  const double width = m.measures().width;
  switch (c.end) {
    case SplitterKeyCase::Left: EXPECT_LT(after, before - 20); break;
    case SplitterKeyCase::Right: EXPECT_GT(after, before + 20); break;
    case SplitterKeyCase::Narrowest:
      EXPECT_GE(after, 1500 - 20);
      QTest::keyClick(splitter, Qt::Key_Left);
      EXPECT_NEAR(m.rectOf(splitter).left, after, 1) << "a further Left moved it past its narrowest";
      break;
    case SplitterKeyCase::Widest: EXPECT_NEAR(width - after, 8000, 20); break;
  }
  // What a user sees follows: the left pane ends at the splitter, the content starts after it.
  EXPECT_NEAR(m.rectOf(m.paneSolMenu()).width, after, 20);
  EXPECT_GT(m.rectOf(m.CurrentPane()).left, after);
  EXPECT_EQ(QApplication::focusWidget(), splitter);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, SplitterKeys,
    ::testing::Values(SplitterKeyCase{"right", Qt::Key_Right, 2, SplitterKeyCase::Right},
                      SplitterKeyCase{"left", Qt::Key_Left, 2, SplitterKeyCase::Left},
                      SplitterKeyCase{"page_down", Qt::Key_PageDown, 1, SplitterKeyCase::Right},
                      SplitterKeyCase{"page_up", Qt::Key_PageUp, 1, SplitterKeyCase::Left},
                      SplitterKeyCase{"left_held_stops_at_the_edge", Qt::Key_Left, 30, SplitterKeyCase::Narrowest},
                      SplitterKeyCase{"home", Qt::Key_Home, 1, SplitterKeyCase::Narrowest},
                      SplitterKeyCase{"end", Qt::Key_End, 1, SplitterKeyCase::Widest}),
    [](const ::testing::TestParamInfo<SplitterKeyCase>& i) { return std::string(i.param.name); });

// The easy-menu arrangement without a mouse: the collapse button from the keyboard, the
// strip as a focus stop that shows the left pane, Escape and Tab out of it hide it, and
// the pin button brings the normal arrangement back.
TEST(KeyboardEasyMenu, TheStripOpensTheLeftPaneAndThePinReturns) {
  KeyboardWindow k;
  frmMain& m = k.m;
  ASSERT_TRUE(k.tabTo(m.picDugme2())) << "Tab never reaches the collapse button";
  QTest::keyClick(m.picDugme2(), Qt::Key_Space);
  ASSERT_TRUE(m.EasyMenuMode());
  EXPECT_FALSE(m.paneSolMenu()->isVisible());
  QFrame* strip = m.frameEasyMenu();
  EXPECT_EQ(QApplication::focusWidget(), strip) << "the focus was lost with the pane";
  EXPECT_TRUE(seenOnScreen(strip, &m));

  // Enter on the strip: the pane over the content, the focus in it.
  QTest::keyClick(strip, Qt::Key_Return);
  EXPECT_TRUE(m.paneSolMenu()->isVisible());
  ASSERT_TRUE(m.paneSolMenu()->isAncestorOf(QApplication::focusWidget())) << describe(QApplication::focusWidget()).toStdString();
  EXPECT_TRUE(seenOnScreen(QApplication::focusWidget(), &m));
  // Escape: hidden again, back on the strip.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  EXPECT_FALSE(m.paneSolMenu()->isVisible());
  EXPECT_EQ(QApplication::focusWidget(), strip);

  // Space opens it too; Tab through it reaches the pin button, seen, and on past it the
  // pane goes with the focus.
  QTest::keyClick(strip, Qt::Key_Space);
  ASSERT_TRUE(m.paneSolMenu()->isVisible());
  std::string log;
  for (int i = 0; i < 20 && QApplication::focusWidget() != m.picDugme(); ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    log += describe(QApplication::focusWidget()).toStdString() + " > ";
  }
  ASSERT_EQ(QApplication::focusWidget(), m.picDugme()) << log;
  EXPECT_TRUE(seenOnScreen(m.picDugme(), &m));
  QTest::keyClick(m.picDugme(), Qt::Key_Tab);
  EXPECT_FALSE(m.paneSolMenu()->isVisible()) << "the pane stayed over the content the focus went to";
  EXPECT_FALSE(m.paneSolMenu()->isAncestorOf(QApplication::focusWidget()));

  // Back in and the pin: the normal arrangement, the focus on the button in its place.
  strip->setFocus(Qt::TabFocusReason);
  QTest::keyClick(strip, Qt::Key_Right);
  ASSERT_TRUE(m.paneSolMenu()->isVisible());
  m.picDugme()->setFocus(Qt::TabFocusReason);
  QTest::keyClick(m.picDugme(), Qt::Key_Space);
  EXPECT_FALSE(m.EasyMenuMode());
  EXPECT_TRUE(m.paneSolMenu()->isVisible());
  EXPECT_TRUE(m.imgSplitter()->isVisible());
  EXPECT_EQ(QApplication::focusWidget(), m.picDugme2());
  EXPECT_TRUE(seenOnScreen(m.picDugme2(), &m));
}

}  // namespace
}  // namespace turnavi::mainwindow

namespace turnavi::mainwindow {
namespace {

// The menu bar from the keyboard: F10 opens its first menu wherever the focus is, and
// the Test menu (development mode) has a letter of its own.
TEST(KeyboardMenuBar, F10OpensTheFirstMenuAndAltTTheTestMenu) {
  testing::WindowUnderTest w(testing::quietEngineDocument(), true);
  w.load();
  frmMain& m = *w.window;
  m.mnuTest()->setVisible(true);
  m.resize(1100, 700);
  m.show();
  m.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&m));
  m.txtAra()->setFocus();
  QTest::keyClick(m.txtAra(), Qt::Key_F10);
  QTRY_VERIFY_WITH_TIMEOUT(QApplication::activePopupWidget() != nullptr, 3000);
  auto* opened = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(opened->title(), QStringLiteral("&Dosya"));
  QTest::keyClick(opened, Qt::Key_Escape);
  QTest::keyClick(QApplication::activePopupWidget() ? QApplication::activePopupWidget() : static_cast<QWidget*>(&m),
                  Qt::Key_Escape);
  QTRY_VERIFY_WITH_TIMEOUT(QApplication::activePopupWidget() == nullptr, 3000);

  // Alt+T asks before registering the program to start with the session.
  m.txtAra()->setFocus();
  QTest::keyClick(m.txtAra(), Qt::Key_T, Qt::AltModifier);
  QTRY_VERIFY_WITH_TIMEOUT(!w.prompts.questions.empty(), 3000);
}

}  // namespace
}  // namespace turnavi::mainwindow
