// The loaded window at the window sizes people use, as a user sees it: the query box
// usable, the captions of the search panel and the tabs whole, every pane inside the
// window and no two panes over one another.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <algorithm>

#include "core/settings_keys.h"
#include "mainwindow/license_dialog.h"
#include "mainwindow/pane.h"
#include "mainwindow/result_list.h"
#include "mainwindow/search_panel.h"
#include "search/result_filter_model.h"
#include "window_fixture.h"

namespace turnavi::mainwindow {
namespace {

struct SizeCase {
  const char* name;
  int width;
  int height;
};

class WindowSizes : public ::testing::TestWithParam<SizeCase> {};

QString describe(const QRect& r) {
  return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Shows the loaded window and waits until the window manager has framed it: the stored
// geometry settles once the frame is known.
void showFramed(frmMain& m) {
  m.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&m));
  static_cast<void>(QTest::qWaitFor([&] { return m.frameGeometry().size() != m.size(); }, 2000));
  QApplication::processEvents();
}

TEST_P(WindowSizes, EveryPartIsWholeAndInsideTheWindow) {
  const SizeCase& c = GetParam();
  testing::WindowUnderTest w;
  w.load();
  frmMain& m = *w.window;
  ASSERT_NO_FATAL_FAILURE(showFramed(m));
  const QSize want(c.width, c.height);
  m.resize(want);
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return m.size() == want && std::abs(m.paneSolMenu()->geometry().bottom() + 1 - m.height()) <= 1; }, 3000))
      << m.width() << "x" << m.height();

  // The query box takes at least fifteen average characters; the search button and the
  // label of the hits per engine show their whole captions.
  const int charWidth = m.txtAra()->fontMetrics().averageCharWidth();
  EXPECT_GE(m.txtAra()->width(), 15 * charWidth) << m.txtAra()->width();
  const QPushButton* ara = m.cmdAra();
  EXPECT_GE(ara->width(), ara->fontMetrics().horizontalAdvance(QStringLiteral("Ara"))) << ara->width();
  const auto* label = m.frameArama()->findChild<QLabel*>(QStringLiteral("Label1"));
  ASSERT_NE(label, nullptr);
  EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text())) << label->width();
  // The search panel lies inside the left pane.
  const QRect panel(m.frameArama()->mapTo(&m, QPoint(0, 0)), m.frameArama()->size());
  const QRect left = m.paneSolMenu()->geometry();
  EXPECT_TRUE(left.contains(panel)) << describe(panel).toStdString() << " in " << describe(left).toStdString();

  // The tab captions whole.
  const QTabBar* bar = m.Tabs()->tabBar();
  for (int i = 0; i < bar->count(); ++i)
    EXPECT_GE(bar->tabRect(i).width(), bar->fontMetrics().horizontalAdvance(bar->tabText(i))) << i;

  // The panes side by side, none over another.
  const std::pair<const char*, QWidget*> panes[] = {
      {"left pane", m.paneSolMenu()},
      {"splitter", m.imgSplitter()},
      {"banner", m.paneBanner()},
      {"content", m.CurrentPane()},
  };
  for (const auto& [name, pane] : panes) {
    ASSERT_NE(pane, nullptr) << name;
    EXPECT_TRUE(pane->isVisible()) << name;
    EXPECT_FALSE(pane->geometry().isEmpty()) << name;
  }
  for (size_t i = 0; i < std::size(panes); ++i)
    for (size_t j = i + 1; j < std::size(panes); ++j)
      EXPECT_FALSE(panes[i].second->geometry().intersects(panes[j].second->geometry()))
          << panes[i].first << " over " << panes[j].first;

  // What shows in them lies inside the window: the left pane, the splitter and the
  // result list. (The banner is laid out on the window's outer width and may reach
  // under the frame's right border by its width.)
  const QRect inside = m.rect();
  const std::pair<const char*, QWidget*> shown[] = {
      {"left pane", m.paneSolMenu()},
      {"splitter", m.imgSplitter()},
      {"result list", m.ListSearchResult()},
  };
  for (const auto& [name, widget] : shown) {
    const QRect r(widget->mapTo(&m, QPoint(0, 0)), widget->size());
    EXPECT_TRUE(inside.contains(r)) << name << " " << describe(r).toStdString() << " in "
                                    << describe(inside).toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, WindowSizes,
                         ::testing::Values(SizeCase{"small", 800, 600}, SizeCase{"laptop", 1024, 700},
                                           SizeCase{"wide", 1300, 700}, SizeCase{"short_and_wide", 1300, 420}),
                         [](const ::testing::TestParamInfo<SizeCase>& i) { return std::string(i.param.name); });

// The left pane after the window was narrow: the splitter gives way to the content's
// minimum while the window is narrow and comes back where the user put it.
struct NarrowCase {
  const char* name;
  double splitterX;  // twips
  int narrowWidth;   // pixels
};

class LeftPaneGrowsBack : public ::testing::TestWithParam<NarrowCase> {};

TEST_P(LeftPaneGrowsBack, AfterTheWindowWasNarrow) {
  const NarrowCase& c = GetParam();
  testing::WindowUnderTest w;
  w.load();
  frmMain& m = *w.window;
  ASSERT_NO_FATAL_FAILURE(showFramed(m));
  auto resizeTo = [&](int width) {
    const QSize want(width, 560);
    m.resize(want);
    return QTest::qWaitFor([&] { return m.size() == want; }, 3000);
  };
  ASSERT_TRUE(resizeTo(1300));
  double x = c.splitterX;
  m.SizeControls(x);
  ASSERT_EQ(x, c.splitterX);

  ASSERT_TRUE(resizeTo(c.narrowWidth));
  m.handleResize();
  // Narrow: the content keeps its minimum, the splitter moved left of where it was.
  EXPECT_LT(m.rectOf(m.imgSplitter()).left, c.splitterX);
  EXPECT_TRUE(m.rect().contains(m.CurrentPane()->geometry().topLeft()));

  ASSERT_TRUE(resizeTo(1300));
  m.handleResize();
  EXPECT_EQ(m.rectOf(m.imgSplitter()).left, c.splitterX);
  EXPECT_EQ(m.rectOf(m.paneSolMenu()).width, c.splitterX);
}

INSTANTIATE_TEST_SUITE_P(Widths, LeftPaneGrowsBack,
                         ::testing::Values(NarrowCase{"wide_pane", 6000, 700}, NarrowCase{"usual_pane", 4000, 680}),
                         [](const ::testing::TestParamInfo<NarrowCase>& i) { return std::string(i.param.name); });

// The left pane at any font size and window width keeps its content whole: larger
// fonts (a user's font, a screen's scale) and a narrow window take the room from the
// content pane, never from the search panel's texts. The cases named "minimum" also run
// under QT_SCALE_FACTOR=2 (tests/mainwindow/CMakeLists.txt), where only the smallest
// window fits the virtual screen.
struct ContentCase {
  const char* name;
  double pointSize;  // the application's font; 0: the machine's
  int width;         // pixels; 10 asks for the narrowest window the layout allows
  int height;
};

class AnyScaleLeftPane : public ::testing::TestWithParam<ContentCase> {
 protected:
  void SetUp() override {
    font_ = QApplication::font();
    if (GetParam().pointSize > 0) {
      QFont f = font_;
      f.setPointSizeF(GetParam().pointSize);
      QApplication::setFont(f);
    }
  }
  void TearDown() override { QApplication::setFont(font_); }

 private:
  QFont font_;
};

TEST_P(AnyScaleLeftPane, KeepsItsContentWholeAndTheContentPaneBesideIt) {
  const ContentCase& c = GetParam();
  testing::WindowUnderTest w;
  w.load();
  frmMain& m = *w.window;
  ASSERT_NO_FATAL_FAILURE(showFramed(m));
  m.resize(c.width, c.height);
  // Laid out for the size the window took (the narrowest one for 10).
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        return (c.width == 10 || m.width() == c.width) &&
               std::abs(m.paneSolMenu()->geometry().bottom() + 1 - m.height()) <= 1;
      },
      3000))
      << m.width() << "x" << m.height();
  m.handleResize();
  QApplication::processEvents();

  const auto* label = m.frameArama()->findChild<QLabel*>(QStringLiteral("Label1"));
  ASSERT_NE(label, nullptr);
  EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString();
  for (int i = 0; i < 2; ++i) EXPECT_GE(m.optAND(i)->width(), m.optAND(i)->sizeHint().width()) << i;
  EXPECT_GE(m.cmdAra()->width(), m.cmdAra()->sizeHint().width());
  EXPECT_GE(m.txtAra()->width(), SearchPanel::kQueryBoxChars * m.txtAra()->fontMetrics().averageCharWidth())
      << m.txtAra()->width();
  const QTabBar* bar = m.Tabs()->tabBar();
  for (int i = 0; i < bar->count(); ++i)
    EXPECT_GE(bar->tabRect(i).width(), bar->fontMetrics().horizontalAdvance(bar->tabText(i))) << i;

  // The panel inside the left pane, the content pane right of it, inside the window
  // and keeping a useful share of it.
  const QRect panel(m.frameArama()->mapTo(&m, QPoint(0, 0)), m.frameArama()->size());
  const QRect left = m.paneSolMenu()->geometry();
  EXPECT_TRUE(left.contains(panel)) << describe(panel).toStdString() << " in " << describe(left).toStdString();
  const QRect content = m.CurrentPane()->geometry();
  EXPECT_GT(content.left(), left.right());
  const QRect list(m.ListSearchResult()->mapTo(&m, QPoint(0, 0)), m.ListSearchResult()->size());
  EXPECT_TRUE(m.rect().contains(list)) << describe(list).toStdString();
  EXPECT_GE(list.width(), m.width() / 3) << describe(list).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Fonts, AnyScaleLeftPane,
                         ::testing::Values(ContentCase{"usual_1024", 0, 1000, 680},
                                           ContentCase{"usual_minimum", 0, 10, 10},
                                           ContentCase{"large_1024", 16, 1000, 680},
                                           ContentCase{"large_minimum", 16, 10, 10},
                                           ContentCase{"large_wide", 16, 1300, 700}),
                         [](const ::testing::TestParamInfo<ContentCase>& i) { return std::string(i.param.name); });

// The desktop's font grows while the window is open: the query box keeps its twenty
// characters of the new font and the left pane makes room for it, with no resize by
// the user.
TEST(AnyScaleFontChange, TheLeftPaneFollowsAFontChangedWhileTheWindowIsOpen) {
  const QFont before = QApplication::font();
  testing::WindowUnderTest w;
  w.load();
  frmMain& m = *w.window;
  ASSERT_NO_FATAL_FAILURE(showFramed(m));
  m.resize(1000, 680);
  ASSERT_TRUE(QTest::qWaitFor([&] { return m.width() == 1000; }, 3000)) << m.width();
  QApplication::processEvents();
  // The splitter at its leftmost: the left pane as narrow as its content allows.
  QTest::keyClick(m.imgSplitter(), Qt::Key_Home);
  QApplication::processEvents();
  const int leftBefore = m.paneSolMenu()->width();

  QFont large = before;
  large.setPointSizeF(before.pointSizeF() * 1.6);
  QApplication::setFont(large);
  const int charWidth = QFontMetrics(large).averageCharWidth();
  const auto* label = m.frameArama()->findChild<QLabel*>(QStringLiteral("Label1"));
  ASSERT_NE(label, nullptr);
  // Whatever the window does, it does through its event loop.
  static_cast<void>(QTest::qWaitFor(
      [&] {
        return m.paneSolMenu()->width() > leftBefore && label->width() >= label->sizeHint().width() &&
               m.txtAra()->width() >= SearchPanel::kQueryBoxChars * charWidth;
      },
      3000));
  QApplication::processEvents();
  const int queryWidth = m.txtAra()->width();
  const QRect panel(m.frameArama()->mapTo(&m, QPoint(0, 0)), m.frameArama()->size());
  const QRect left = m.paneSolMenu()->geometry();
  const int labelWidth = label->width();
  const int labelNeeds = label->sizeHint().width();
  QApplication::setFont(before);

  EXPECT_GE(queryWidth, SearchPanel::kQueryBoxChars * charWidth);
  EXPECT_GT(left.width(), leftBefore);
  EXPECT_TRUE(left.contains(panel)) << describe(panel).toStdString() << " in " << describe(left).toStdString();
  EXPECT_GE(labelWidth, labelNeeds);
}

// The result list of a window opened on the settings of an earlier run: the column
// widths it kept (from this screen or a larger one) and the merged view on or off. The
// title column has what the others leave, never less than a third of the list; no
// column is pushed off the list nor left narrower than its caption; where there is
// room the kept widths are shown as they were.
struct RestartCase {
  const char* name;
  int width;  // the window's, pixels
  double address;  // kept widths, twips
  double engine;
  bool merged;
  bool roomForKeptWidths;
};

class ResultListAfterRestart : public ::testing::TestWithParam<RestartCase> {};

TEST_P(ResultListAfterRestart, TheTitleHasTheSpareWidthAndNoColumnLeavesTheList) {
  const RestartCase& c = GetParam();
  testing::WindowUnderTest w;
  // The window as the earlier run left it (outer measures, twips).
  w.store.writeNumber(settings::kMainLeft, 0);
  w.store.writeNumber(settings::kMainTop, 0);
  w.store.writeNumber(settings::kMainWidth, w.window->scale().toTwipsX(c.width));
  w.store.writeNumber(settings::kMainHeight, w.window->scale().toTwipsY(640));
  w.store.writeNumber(settings::kBarLeft, 4000);
  w.store.writeNumber(settings::kColumn2, c.address);
  w.store.writeNumber(settings::kColumn3, c.engine);
  w.store.write(settings::kMergedView, c.merged ? QStringLiteral("1") : QStringLiteral("0"));
  w.load();
  frmMain& m = *w.window;
  m.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&m));
  // Framed at the stored outer width (a width under the least the layout allows opens
  // at that least width).
  const int outer = std::max(c.width, m.scale().toPixelsX(10000));
  ASSERT_TRUE(QTest::qWaitFor([&] { return std::abs(m.frameGeometry().width() - outer) <= 1; }, 3000))
      << m.frameGeometry().width();
  QApplication::processEvents();

  // Hits of a search: some addresses found by three engines.
  QVector<ResultRow> rows;
  const char* engines[] = {"Altavista", "Excite", "Google"};
  for (int e = 0; e < 3; ++e)
    for (int i = 1; i <= 8; ++i)
      rows.push_back(makeResultRow(QString::number(i), QStringLiteral("Kitap Dünyası - Türkçe kitaplar %1").arg(i),
                                   QString(), QStringLiteral("http://www.kitapdunyasi.com.tr/yayinlar/%1").arg(i),
                                   QString::fromLatin1(engines[e])));
  ResultList* list = m.ListSearchResult();
  list->model()->setRows(rows);
  ASSERT_EQ(list->merged(), c.merged);
  QApplication::processEvents();

  const QHeaderView* h = list->header();
  const int shown = list->viewport()->width();
  int last = 0;
  for (int i = 0; i < h->count(); ++i)
    if (!h->isSectionHidden(i)) last = i;
  EXPECT_EQ(h->sectionViewportPosition(last) + h->sectionSize(last), shown) << "the columns end at the list's edge";
  EXPECT_GE(h->sectionSize(0), shown / 3) << shown;
  for (int i = 1; i < h->count(); ++i) {
    if (h->isSectionHidden(i)) continue;
    const QString caption = list->filterModel()->headerData(i, Qt::Horizontal).toString();
    EXPECT_GE(h->sectionSize(i), h->fontMetrics().horizontalAdvance(caption)) << caption.toStdString();
  }
  if (c.roomForKeptWidths) EXPECT_EQ(h->sectionSize(1), m.scale().toPixelsX(c.address));
  // What is kept for the next run is the width given, not the one shown.
  EXPECT_EQ(list->columnWidth(1), m.scale().toPixelsX(c.address));
}

INSTANTIATE_TEST_SUITE_P(
    Settings, ResultListAfterRestart,
    ::testing::Values(RestartCase{"usual_widths", 1300, 3000, 1500, false, true},
                      RestartCase{"usual_widths_merged", 1300, 3000, 1500, true, true},
                      RestartCase{"from_a_larger_screen", 900, 15000, 7500, false, false},
                      RestartCase{"from_a_larger_screen_merged", 900, 15000, 7500, true, false},
                      RestartCase{"narrow_window_merged", 10, 4500, 3000, true, false}),
    [](const ::testing::TestParamInfo<RestartCase>& i) { return std::string(i.param.name); });

// The terms dialog opens in the middle of the screen, or of the window it belongs to,
// wholly inside the screen's available area.
TEST(AnyScaleTermsDialog, minimum_CentredAndInsideTheAvailableArea) {
  auto shown = [](QWidget& dialog) {
    dialog.show();
    if (!QTest::qWaitForWindowExposed(&dialog)) return false;
    static_cast<void>(QTest::qWaitFor([&] { return dialog.frameGeometry().size() != dialog.size(); }, 2000));
    QApplication::processEvents();
    return true;
  };
  {
    frmLisans terms;
    ASSERT_TRUE(shown(terms));
    const QRect area = terms.screen()->availableGeometry();
    EXPECT_TRUE(area.contains(terms.frameGeometry())) << describe(terms.frameGeometry()).toStdString();
    const QPoint off = terms.frameGeometry().center() - area.center();
    EXPECT_LE(std::abs(off.x()), 20) << describe(terms.frameGeometry()).toStdString();
    EXPECT_LE(std::abs(off.y()), 30) << describe(terms.frameGeometry()).toStdString();
    terms.acceptButton()->click();
  }
  {
    // A window left of and above the screen's middle: the dialog over its middle, as
    // far as the screen's available area lets it.
    QWidget owner;
    const QRect area = owner.screen()->availableGeometry();
    owner.setGeometry(area.left() + area.width() / 10, area.top() + area.height() / 10, area.width() * 6 / 10,
                      area.height() * 6 / 10);
    ASSERT_TRUE(shown(owner));
    frmLisans terms(&owner);
    ASSERT_TRUE(shown(terms));
    // Where it ends once the window manager has framed and placed both windows (a
    // loaded machine may deliver the owner's last move after the dialog first shows).
    auto offWanted = [&] {
      const QRect f = terms.frameGeometry();
      const QPoint middle = owner.frameGeometry().center();
      const int wantLeft = std::clamp(middle.x() - f.width() / 2, area.left(), area.right() + 1 - f.width());
      const int wantTop = std::clamp(middle.y() - f.height() / 2, area.top(), area.bottom() + 1 - f.height());
      return QPoint(std::abs(f.left() - wantLeft), std::abs(f.top() - wantTop));
    };
    static_cast<void>(QTest::qWaitFor([&] { return offWanted().x() <= 20 && offWanted().y() <= 30; }, 3000));
    const QRect f = terms.frameGeometry();
    // Seen only in whole-suite runs: the display reported a 1 x 1 frame for the shown
    // dialog (no placement to measure); the screen-centred case above has measured one.
    if (f.width() < terms.width() || f.height() < terms.height())
      GTEST_SKIP() << "the display reports no frame for the dialog: " << describe(f).toStdString();
    EXPECT_TRUE(area.contains(f)) << describe(f).toStdString();
    EXPECT_LE(offWanted().x(), 20) << describe(f).toStdString() << " owner " << describe(owner.frameGeometry()).toStdString();
    EXPECT_LE(offWanted().y(), 30) << describe(f).toStdString() << " owner " << describe(owner.frameGeometry()).toStdString();
    terms.acceptButton()->click();
  }
}

}  // namespace
}  // namespace turnavi::mainwindow
