// The main window's geometry as pure functions: the two arrangements with their
// clamps, the ghost bar, the minimum window, the hover strip's guard and the fitting
// of each pane's children.
#include <gtest/gtest.h>

#include "mainwindow/layout.h"

namespace turnavi::mainwindow {
namespace {

WindowMeasures window(double w, double c, double t = 360) {
  WindowMeasures m;
  m.width = w;
  m.clientHeight = c;
  m.top = t;
  return m;
}

// What a user sees of an arrangement, whatever the numbers: the panes lie side by side
// inside the window without overlapping, the banner above the content.
void expectPanesSideBySide(const NormalArrangement& a, const WindowMeasures& m) {
  const auto right = [](const TwRect& r) { return r.left + r.width; };
  const auto bottom = [](const TwRect& r) { return r.top + r.height; };
  EXPECT_EQ(a.leftPane.left, 0);
  EXPECT_EQ(right(a.leftPane), a.splitter.left);  // the splitter touches the left pane
  EXPECT_LE(right(a.splitter), a.content.left);   // the content starts right of it
  EXPECT_LE(right(a.content), m.width);           // and ends inside the window
  EXPECT_LE(bottom(a.content), m.clientHeight);
  EXPECT_EQ(bottom(a.leftPane), m.clientHeight);  // the left pane reaches the bottom
  EXPECT_LE(bottom(a.banner), a.content.top);     // the banner above the content
  EXPECT_EQ(a.banner.left, a.content.left);
  EXPECT_EQ(a.banner.width, a.content.width);
  EXPECT_GT(a.content.width, 0);
  EXPECT_GT(a.content.height, 0);
}

// Window sizes and splitter positions, and where each pane ends up (twips; the menu row
// 360 high, the client area 9000).
struct NormalCase {
  const char* name;
  double width;
  double x;
  double splitterX;
  TwRect leftPane;
  TwRect content;
  TwRect banner;
};

class SizeControlsTable : public testing::TestWithParam<NormalCase> {};

TEST_P(SizeControlsTable, ClampsTheSplitterAndPlacesThePanesSideBySide) {
  const NormalCase& c = GetParam();
  const WindowMeasures m = window(c.width, 9000);
  const NormalArrangement a = sizeControls(m, c.x);
  EXPECT_EQ(a.splitterX, c.splitterX);
  EXPECT_EQ(a.leftPane, c.leftPane);
  EXPECT_EQ(a.splitter, (TwRect{c.splitterX, 360, 135, 8640}));
  EXPECT_EQ(a.content, c.content);
  EXPECT_EQ(a.banner, c.banner);
  expectPanesSideBySide(a, m);
}

INSTANTIATE_TEST_SUITE_P(
    WindowSizes, SizeControlsTable,
    testing::Values(
        // Inside the range: kept.
        NormalCase{"wide_kept", 20000, 5000, 5000, {0, 360, 5000, 8640}, {5135, 1540, 14860, 7435},
                   {5135, 360, 14860, 1105}},
        // Far left, or on the lower bound: 1500.
        NormalCase{"wide_far_left", 20000, 200, 1500, {0, 360, 1500, 8640}, {1635, 1540, 18360, 7435},
                   {1635, 360, 18360, 1105}},
        NormalCase{"wide_on_lower_bound", 20000, 1500, 1500, {0, 360, 1500, 8640}, {1635, 1540, 18360, 7435},
                   {1635, 360, 18360, 1105}},
        // Far right: the content keeps 8000.
        NormalCase{"wide_far_right", 20000, 15000, 12000, {0, 360, 12000, 8640}, {12135, 1540, 7860, 7435},
                   {12135, 360, 7860, 1105}},
        // The minimum window: between 1500 and 2000 only.
        NormalCase{"minimum_left", 10000, 1000, 1500, {0, 360, 1500, 8640}, {1635, 1540, 8360, 7435},
                   {1635, 360, 8360, 1105}},
        NormalCase{"minimum_right", 10000, 3000, 2000, {0, 360, 2000, 8640}, {2135, 1540, 7860, 7435},
                   {2135, 360, 7860, 1105}},
        // Narrower still: the content's 8000 wins over the lower bound.
        NormalCase{"narrower", 9000, 1700, 1000, {0, 360, 1000, 8640}, {1135, 1540, 7860, 7435},
                   {1135, 360, 7860, 1105}}),
    [](const testing::TestParamInfo<NormalCase>& i) { return std::string(i.param.name); });

// A left pane whose content needs more than 1500 (large fonts, a scaled screen): the
// content's need comes before the content pane's 8000, but the content pane keeps half
// of the window.
TEST(SizeControls, TheLeftPaneKeepsTheWidthItsContentNeeds) {
  const struct {
    const char* name;
    double width;
    double need;
    double x;
    double splitterX;
  } cases[] = {
      {"wide window, splitter left of the need", 20000, 3600, 2000, 3600},
      {"wide window, splitter right of the need", 20000, 3600, 5000, 5000},
      {"minimum window: the content pane gives way", 10000, 3600, 3000, 3600},
      {"minimum window, splitter far right", 10000, 3600, 9000, 3600},
      {"a need over half the window", 10000, 7000, 3000, 5000},
      {"a need under 1500 changes nothing", 20000, 1000, 200, 1500},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WindowMeasures m = window(c.width, 9000);
    m.leftPaneMinimum = c.need;
    const NormalArrangement a = sizeControls(m, c.x);
    EXPECT_EQ(a.splitterX, c.splitterX);
    EXPECT_EQ(a.leftPane, (TwRect{0, 360, c.splitterX, 8640}));
    EXPECT_EQ(a.content.left, c.splitterX + 135);
    expectPanesSideBySide(a, m);
  }
}

TEST(SizeControls, TopIsZeroWithoutMenuRow) {
  const WindowMeasures m = window(14000, 8000, 0);
  const NormalArrangement a = sizeControls(m, 4000);
  EXPECT_EQ(a.leftPane, (TwRect{0, 0, 4000, 8000}));
  EXPECT_EQ(a.content, (TwRect{4135, 1180, 9860, 6795}));
  EXPECT_EQ(a.banner, (TwRect{4135, 0, 9860, 1105}));
  expectPanesSideBySide(a, m);
}

TEST(EasyMenuSizeControls, StripOf150AndWideContent) {
  const EasyMenuArrangement a = easyMenuSizeControls(window(14000, 8000));
  EXPECT_EQ(a.strip, (TwRect{0, 360, 150, 7640}));
  EXPECT_EQ(a.content, (TwRect{200, 1540, 13790, 6435}));
  EXPECT_EQ(a.banner, (TwRect{200, 360, 13790, 1105}));
  // The strip and the content do not overlap; the content ends inside the window.
  EXPECT_LE(a.strip.left + a.strip.width, a.content.left);
  EXPECT_LE(a.content.left + a.content.width, 14000);
  EXPECT_LE(a.banner.top + a.banner.height, a.content.top);
}

TEST(GhostBar, StaysFiveHundredFromEitherEdge) {
  EXPECT_EQ(ghostBarLeft(12000, 3000, 150), 3150);
  EXPECT_EQ(ghostBarLeft(12000, 3000, -2800), 500);
  EXPECT_EQ(ghostBarLeft(12000, 3000, 9000), 11500);
  EXPECT_EQ(ghostBarLeft(12000, 3000, 8500), 11500);
}

TEST(WindowResize, EnlargesToTheMinimum) {
  EXPECT_EQ(enforceMinimumWindow({8000, 3000}).width, 10000);
  EXPECT_EQ(enforceMinimumWindow({8000, 3000}).height, 5000);
  EXPECT_EQ(enforceMinimumWindow({12000, 6000}).width, 12000);
  EXPECT_EQ(enforceMinimumWindow({12000, 6000}).height, 6000);
}

TEST(RestoredGeometry, IsBroughtIntoTheAvailableArea) {
  // A screen of 1366 x 768 pixels whose top 30 rows are a panel.
  const TwRect area{0, 30, 1366, 738};
  const struct {
    const char* name;
    TwRect stored;
    TwRect opened;
  } cases[] = {
      {"inside stays", {100, 100, 800, 600}, {100, 100, 800, 600}},
      {"negative corner", {-5000, -300, 800, 600}, {0, 30, 800, 600}},
      {"off to the right and below", {30000, 20000, 800, 600}, {566, 168, 800, 600}},
      {"larger than the area", {-10, 0, 4000, 3000}, {0, 30, 1366, 738}},
      {"partly off the right edge", {1000, 200, 800, 400}, {566, 200, 800, 400}},
      {"no size", {10, 40, 0, -5}, {10, 40, 1, 1}},
  };
  for (const auto& c : cases) EXPECT_EQ(fitIntoArea(c.stored, area), c.opened) << c.name;
}

TEST(EasyMenuGuard, TogglesOnlyAfter432Milliseconds) {
  EXPECT_TRUE(easyMenuToggleAllowed(5000, 0));  // never toggled
  EXPECT_FALSE(easyMenuToggleAllowed(5432, 5000));
  EXPECT_TRUE(easyMenuToggleAllowed(5433, 5000));
  EXPECT_FALSE(easyMenuToggleAllowed(5100, 5000));
}

// Pane sizes (twips) and where the pane's children end up.
struct ChildrenCase {
  const char* name;
  double width;
  double height;
  LeftPaneChildren left;  // after fitting
  TwRect list;
  TwRect browser;
  TwRect banner;  // fitted to width x 1105
  TwRect fill;    // fitted to width x 900
};

class PaneChildrenTable : public testing::TestWithParam<ChildrenCase> {};

TEST_P(PaneChildrenTable, FitInsideTheirPane) {
  const ChildrenCase& c = GetParam();
  // Children at their design places (the tree as LocateControls puts it).
  LeftPaneChildren left{{120, 360, 3135, 6135}, {360, 1320, 1815, 2055}, {3480, 120, 255, 255}, {3840, 120, 255, 255}};
  fitLeftPaneWidth(left, c.width);
  fitLeftPaneHeight(left, c.height);
  EXPECT_EQ(left.tabs, c.left.tabs);
  EXPECT_EQ(left.tree, c.left.tree);
  EXPECT_EQ(left.pin, c.left.pin);
  EXPECT_EQ(left.collapse, c.left.collapse);
  // What a user sees: the tab strip and the tree inside the pane, the tree inside the
  // tab strip, the buttons at the pane's right edge.
  EXPECT_LE(left.tabs.left + left.tabs.width, c.width);
  EXPECT_LE(left.tabs.top + left.tabs.height, c.height);
  EXPECT_LE(left.tree.left + left.tree.width, left.tabs.left + left.tabs.width);
  EXPECT_LE(left.tree.top + left.tree.height, left.tabs.top + left.tabs.height);
  EXPECT_LE(left.collapse.left + left.collapse.width, c.width);

  TwRect list{150, 120, 0, 0};
  fitResultListWidth(list, c.width);
  fitResultListHeight(list, c.height);
  EXPECT_EQ(list, c.list);

  TwRect browser{0, 0, 0, 0};
  fitBrowserWidth(browser, c.width);
  fitBrowserHeight(browser, c.height);
  EXPECT_EQ(browser, c.browser);

  TwRect banner{0, 0, 1815, 615};
  fitBannerWidth(banner, c.width);
  fitBannerHeight(banner, 1105);
  EXPECT_EQ(banner, c.banner);

  TwRect fill{0, 0, 0, 0};
  fitFillWidth(fill, c.width);
  fitFillHeight(fill, 900);
  EXPECT_EQ(fill, c.fill);

  // Every child inside its pane.
  for (const TwRect& r : {list, browser}) {
    EXPECT_LE(r.left + r.width, c.width);
    EXPECT_LE(r.top + r.height, c.height);
  }
  EXPECT_LE(banner.left + banner.width, c.width);
}

INSTANTIATE_TEST_SUITE_P(
    PaneSizes, PaneChildrenTable,
    testing::Values(ChildrenCase{"design",
                                 4000,
                                 7000,
                                 {{120, 360, 3830, 6540}, {220, 1320, 3610, 5380}, {3645, 120, 255, 255},
                                  {3645, 120, 255, 255}},
                                 {150, 120, 3600, 6780},
                                 {0, 0, 3900, 7000},
                                 {50, 50, 3950, 1055},
                                 {0, 0, 4000, 900}},
                    ChildrenCase{"narrow_and_low",
                                 1500,
                                 5000,
                                 {{120, 360, 1330, 4540}, {220, 1320, 1110, 3380}, {1145, 120, 255, 255},
                                  {1145, 120, 255, 255}},
                                 {150, 120, 1100, 4780},
                                 {0, 0, 1400, 5000},
                                 {50, 50, 1450, 1055},
                                 {0, 0, 1500, 900}},
                    ChildrenCase{"wide_and_tall",
                                 12000,
                                 11000,
                                 {{120, 360, 11830, 10540}, {220, 1320, 11610, 9380}, {11645, 120, 255, 255},
                                  {11645, 120, 255, 255}},
                                 {150, 120, 11600, 10780},
                                 {0, 0, 11900, 11000},
                                 {50, 50, 11950, 1055},
                                 {0, 0, 12000, 900}}),
    [](const testing::TestParamInfo<ChildrenCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace turnavi::mainwindow
