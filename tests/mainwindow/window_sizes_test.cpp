// The loaded window at the window sizes people use, as a user sees it: the query box
// usable, the captions of the search panel and the tabs whole, every pane inside the
// window and no two panes over one another.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include "mainwindow/pane.h"
#include "mainwindow/result_list.h"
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

TEST_P(WindowSizes, EveryPartIsWholeAndInsideTheWindow) {
  const SizeCase& c = GetParam();
  testing::WindowUnderTest w;
  w.load();
  frmMain& m = *w.window;
  m.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&m));
  // The stored geometry settles once the window manager's frame is known; then the size
  // of the case.
  static_cast<void>(QTest::qWaitFor([&] { return m.frameGeometry().size() != m.size(); }, 2000));
  QApplication::processEvents();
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
  m.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&m));
  static_cast<void>(QTest::qWaitFor([&] { return m.frameGeometry().size() != m.size(); }, 2000));
  QApplication::processEvents();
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

}  // namespace
}  // namespace turnavi::mainwindow
