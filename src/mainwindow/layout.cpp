// Geometry of the main window in twips; see layout.h.
#include "mainwindow/layout.h"

#include <algorithm>

namespace turnavi::mainwindow {

// The splitter position is clamped before anything is placed, and every rectangle then derives
// from the clamped x. With W 9000 and x 1000, the lower clamp gives 1500, and the upper clamp
// brings it back to 9000 - 8000 = 1000. A leftPaneMinimum of 3000 then gives max(1000, min(3000,
// 4500)) = 3000.
NormalArrangement sizeControls(const WindowMeasures& m, double x) {
  NormalArrangement a;
  // The upper clamp is applied second, so on a narrow window it wins.
  if (x < layout::kSplitterMin) x = layout::kSplitterMin;
  if (x > m.width - layout::kContentMin) x = m.width - layout::kContentMin;
  // The left pane's content whole comes before the content pane's 8000: a narrow
  // window, or large fonts, take the room from the content pane (it keeps half).
  if (m.leftPaneMinimum > layout::kSplitterMin) x = std::max(x, std::min(m.leftPaneMinimum, m.width / 2));
  a.splitterX = x;

  a.leftPane.left = 0;
  a.leftPane.width = x;
  a.splitter.left = x;
  a.splitter.width = m.splitterWidth;
  a.content.left = x + m.splitterWidth;
  // The content width subtracts a fixed 140 rather than the measured splitter width. With x 3000
  // and W 9000, the content starts at 3135 and is 5860 wide.
  a.content.width = m.width - (a.leftPane.width + 140);
  a.banner.left = a.content.left;
  a.banner.width = a.content.width;
  a.leftPane.top = m.top;
  a.banner.top = a.leftPane.top;
  a.banner.height = m.bannerHeight;
  // The content starts 75 below the banner, and its height leaves 100 out. Its bottom therefore
  // lands at C - 25, whatever T and the banner height are.
  a.content.top = a.banner.top + m.bannerHeight + 75;
  a.leftPane.height = m.clientHeight - a.leftPane.top;
  a.content.height = a.leftPane.height - m.bannerHeight - 100;
  a.splitter.top = a.leftPane.top;
  a.splitter.height = a.leftPane.height;
  return a;
}

// The strip keeps the fixed 150-twip width and the content starts 50 after it, at 200. The content
// ends 10 short of W, so with W 12000 it is 11790 wide.
EasyMenuArrangement easyMenuSizeControls(const WindowMeasures& m) {
  EasyMenuArrangement a;
  a.strip.left = 0;
  a.strip.width = layout::kEasyMenuWidth;
  a.content.left = a.strip.width + 50;
  a.content.width = m.width - a.content.left - 10;
  a.banner.left = a.content.left;
  a.banner.width = a.content.width;
  a.strip.top = m.top;
  a.banner.top = a.strip.top;
  a.banner.height = m.bannerHeight;
  a.content.top = a.banner.top + m.bannerHeight + 75;
  a.strip.height = m.clientHeight - a.strip.top;
  a.content.height = a.strip.height - m.bannerHeight - 100;
  return a;
}

// The result stays within 500 .. W - 500. With W 12000, a splitter at 3000 and mouseX -2800, p is
// 200 and the bar goes to 500.
double ghostBarLeft(double windowWidth, double splitterLeft, double mouseX) {
  const double p = splitterLeft + mouseX;
  if (p < layout::kGhostMargin) return layout::kGhostMargin;
  if (p > windowWidth - layout::kGhostMargin) return windowWidth - layout::kGhostMargin;
  return p;
}

WindowSize enforceMinimumWindow(WindowSize s) {
  if (s.width < layout::kMinWindowWidth) s.width = layout::kMinWindowWidth;
  if (s.height < layout::kMinWindowHeight) s.height = layout::kMinWindowHeight;
  return s;
}

// The std::max guards keep each clamp's upper bound at or above its lower one, which std::clamp
// requires, even for an area smaller than 1 or than the window. With area {0, 0, 1920, 1080} and
// window {1800, 100, 400, 300}, left is clamped to 0 .. 1520, so it becomes 1520.
TwRect fitIntoArea(TwRect window, const TwRect& area) {
  window.width = std::clamp(window.width, 1.0, std::max(1.0, area.width));
  window.height = std::clamp(window.height, 1.0, std::max(1.0, area.height));
  window.left = std::clamp(window.left, area.left, std::max(area.left, area.left + area.width - window.width));
  window.top = std::clamp(window.top, area.top, std::max(area.top, area.top + area.height - window.height));
  return window;
}

// The comparison is strict, so a toggle exactly 432 ms after the last one is refused. A
// lastToggleMs of 0 allows any nowMs above 432.
bool easyMenuToggleAllowed(double nowMs, double lastToggleMs) {
  return nowMs - lastToggleMs > layout::kEasyMenuToggleGuardSeconds * 1000.0;
}

// The tabs' width must be set first, because the tree's width is computed from it. The pin and
// collapse buttons keep their widths and are right-aligned 100 from the pane's edge.
void fitLeftPaneWidth(LeftPaneChildren& c, double s) {
  c.tabs.width = s - c.tabs.left - 50;
  c.tree.left = c.tabs.left + 100;
  c.tree.width = c.tabs.width - c.tree.left;
  c.pin.left = s - c.pin.width - 100;
  c.collapse.left = s - c.collapse.width - 100;
}

void fitLeftPaneHeight(LeftPaneChildren& c, double s) {
  c.tabs.height = s - c.tabs.top - 100;
  c.tree.height = s - c.tree.top - 300;
}

void fitFillWidth(TwRect& child, double s) { child.width = s; }
void fitFillHeight(TwRect& child, double s) { child.height = s; }

void fitBannerWidth(TwRect& browser, double s) {
  browser.left = 50;
  browser.width = s - browser.left;
}
void fitBannerHeight(TwRect& browser, double s) {
  browser.top = 50;
  browser.height = s - browser.top;
}

// The list's left margin is repeated on the right, plus 100.
void fitResultListWidth(TwRect& list, double s) { list.width = s - 2 * list.left - 100; }
void fitResultListHeight(TwRect& list, double s) { list.height = s - list.top - 100; }

void fitBrowserWidth(TwRect& browser, double s) { browser.width = s - 2 * browser.left - 100; }
void fitBrowserHeight(TwRect& browser, double s) { browser.height = s - browser.top; }

}  // namespace turnavi::mainwindow
