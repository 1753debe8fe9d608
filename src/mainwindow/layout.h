// Geometry of the main window in twips (1/1440 inch): the two arrangements (normal
// with the splitter, easy-menu with the hover strip), the fitting of each pane's
// children, the splitter's ghost bar and the window's minimum size. Pure functions:
// measures in, rectangles out; the window only applies them.
#pragma once

namespace turnavi::mainwindow {

// A rectangle in twips. Fields are doubles because the window's measures come from
// pixels times a twips-per-pixel factor.
struct TwRect {
  double left = 0;
  double top = 0;
  double width = 0;
  double height = 0;
  bool operator==(const TwRect&) const = default;
};

namespace layout {
inline constexpr double kSplitterMin = 1500;        // left clamp of the splitter
inline constexpr double kContentMin = 8000;         // splitter <= W - 8000
inline constexpr double kGhostMargin = 500;         // ghost bar stays 500 from each edge
inline constexpr double kMinWindowWidth = 10000;
inline constexpr double kMinWindowHeight = 5000;
inline constexpr double kEasyMenuWidth = 150;
inline constexpr double kSplitterWidth = 135;
inline constexpr double kBannerHeight = 1105;
inline constexpr double kEasyMenuToggleGuardSeconds = 0.432;  // 0.000005 days
}  // namespace layout

// The measures the two arrangements read.
struct WindowMeasures {
  double width = 0;         // W: outer width of the window, borders included
  double clientHeight = 0;  // C: height of the client area
  double top = 0;           // T: top of the area below the menu bar (0 without one)
  double splitterWidth = layout::kSplitterWidth;
  double bannerHeight = layout::kBannerHeight;
  // The least width the left pane's content needs in the machine's fonts (its texts
  // whole, the query box usable); 0 when nothing is known of it.
  double leftPaneMinimum = 0;
};

// The normal arrangement for splitter position x (SizeControls). The splitter stays in
// 1500 .. W - 8000, the upper bound winning; a left pane whose content needs more than
// that gets it, and the content pane gives way, down to half the window.
struct NormalArrangement {
  double splitterX = 0;  // x after the clamps; written back into the caller's variable
  TwRect leftPane;       // paneSolMenu (left stays 0)
  TwRect splitter;       // imgSplitter
  TwRect content;        // the current pane
  TwRect banner;         // paneBanner (its height is not changed)
};
NormalArrangement sizeControls(const WindowMeasures& m, double x);

// The easy-menu arrangement (EasyMenuSizeControls). The left pane keeps its width.
struct EasyMenuArrangement {
  TwRect strip;    // paneEasyMenu
  TwRect content;  // the current pane
  TwRect banner;   // paneBanner
};
EasyMenuArrangement easyMenuSizeControls(const WindowMeasures& m);

// Where the ghost bar goes while the splitter is dragged: the splitter's left edge
// plus the mouse position relative to it, kept 500 twips from both window edges.
double ghostBarLeft(double windowWidth, double splitterLeft, double mouseX);

// The window size after the resize handler's enlargement to 10000 x 5000.
struct WindowSize {
  double width = 0;
  double height = 0;
};
WindowSize enforceMinimumWindow(WindowSize s);

// A restored window (any unit) brought into a screen's available area: no wider or
// taller than the area, then moved the least that puts it wholly inside. A stored
// geometry from a screen that is gone, or written by hand, opens where it can be
// seen and grabbed.
TwRect fitIntoArea(TwRect window, const TwRect& area);

// The hover strip's guard: a toggle is allowed only when more than 0.432 s passed
// since the last one. Times are in milliseconds; a last toggle of 0 means never.
bool easyMenuToggleAllowed(double nowMs, double lastToggleMs);

// Children of each pane, fitted when the pane reports a new width or height. Each
// function takes the children's current rectangles and changes only what the pane's
// size event changes.
struct LeftPaneChildren {
  TwRect tabs;       // Tabs
  TwRect tree;       // tvGazeteler
  TwRect pin;        // picDugme
  TwRect collapse;   // picDugme2
};
void fitLeftPaneWidth(LeftPaneChildren& c, double s);
void fitLeftPaneHeight(LeftPaneChildren& c, double s);

// paneEasyMenu (frameEasyMenu) and paneBos (Text1): the child fills the pane.
void fitFillWidth(TwRect& child, double s);
void fitFillHeight(TwRect& child, double s);
// paneBanner: BannerBrowser inset 50 at left and top, flush right and bottom.
void fitBannerWidth(TwRect& browser, double s);
void fitBannerHeight(TwRect& browser, double s);
// paneSearchResult: ListSearchResult.
void fitResultListWidth(TwRect& list, double s);
void fitResultListHeight(TwRect& list, double s);
// paneBrowser: WebBrowser.
void fitBrowserWidth(TwRect& browser, double s);
void fitBrowserHeight(TwRect& browser, double s);

}  // namespace turnavi::mainwindow
