// LoadSettings / SaveSettings: defaults on the first run, the round trip, a minimised
// window keeping the stored geometry.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "core/settings_keys.h"
#include "core/settings_store.h"
#include "mainwindow/window_settings.h"
#include "window_fixture.h"

namespace turnavi::mainwindow {
namespace {

using testing::TempSettings;

TEST(WindowSettings, FirstRunDefaultsFromTheScreen) {
  TempSettings t;
  const SettingsStore store = t.open();
  // An 800 x 600 pixel screen at 15 twips per pixel.
  const WindowSettings v = loadWindowSettings(store, 12000, 9000);
  // The first-run size is 0.7 of the screen's in each direction: 0.7 × 12000 = 8400 wide and 0.7 ×
  // 9000 = 6300 high.
  EXPECT_DOUBLE_EQ(v.width, 8400);
  EXPECT_DOUBLE_EQ(v.height, 6300);
  EXPECT_DOUBLE_EQ(v.left, 0);
  EXPECT_DOUBLE_EQ(v.top, 0);
  // The splitter's default is 0.3 of the window's width: 0.3 × 8400 = 2520.
  EXPECT_DOUBLE_EQ(v.barLeft, 2520);
  EXPECT_EQ(v.columns, (std::array<double, 3>{3000, 3000, 1500}));
}

TEST(WindowSettings, RoundTripAndTheSplitterDefaultFollowsTheStoredWidth) {
  TempSettings t;
  {
    // Written through a store in its own scope, so the reads below go through a freshly opened
    // store.
    SettingsStore store = t.open();
    WindowSettings v;
    v.width = 15000;
    v.height = 9000;
    v.left = 300;
    v.top = 450;
    v.barLeft = 4100;
    v.columns = {2400, 5000, 1200};
    saveWindowSettings(store, v, false, {QStringLiteral("google"), QStringLiteral("dmoz")});
  }
  SettingsStore store = t.open();
  const WindowSettings v = loadWindowSettings(store, 12000, 9000);
  EXPECT_DOUBLE_EQ(v.width, 15000);
  EXPECT_DOUBLE_EQ(v.height, 9000);
  EXPECT_DOUBLE_EQ(v.left, 300);
  EXPECT_DOUBLE_EQ(v.top, 450);
  EXPECT_DOUBLE_EQ(v.barLeft, 4100);
  EXPECT_EQ(v.columns, (std::array<double, 3>{2400, 5000, 1200}));
  // The ticked engines are stored in the order given, joined by "|".
  EXPECT_EQ(store.read(settings::kEngines), QStringLiteral("google|dmoz"));

  // Without a stored splitter its default is 0.3 of the stored width.
  TempSettings t2;
  SettingsStore s2 = t2.open();
  s2.write(QStringLiteral("DeskTop"), QStringLiteral("MainWidth"), QStringLiteral("10000"));
  // Only the width is stored, under DeskTop's MainWidth, so the splitter falls back to 0.3 × 10000
  // = 3000.
  EXPECT_DOUBLE_EQ(loadWindowSettings(s2, 12000, 9000).barLeft, 3000);
}

TEST(WindowSettings, MinimisedKeepsTheGeometryButWritesTheRest) {
  TempSettings t;
  SettingsStore store = t.open();
  WindowSettings first;
  first.width = 11000;
  first.height = 7000;
  first.barLeft = 3000;
  saveWindowSettings(store, first, false, {QStringLiteral("google")});

  WindowSettings minimised = first;
  minimised.width = 2000;  // what a minimised window reports
  minimised.height = 400;
  minimised.barLeft = 3500;
  minimised.columns = {1000, 1000, 1000};
  // The true flag says the window is minimised. Its reported 2000 × 400 is not stored, but the
  // splitter and the columns are. The load below therefore gives the first save's 11000 × 7000
  // together with 3500 and the new columns.
  saveWindowSettings(store, minimised, true, {});

  const WindowSettings v = loadWindowSettings(store, 12000, 9000);
  EXPECT_DOUBLE_EQ(v.width, 11000);
  EXPECT_DOUBLE_EQ(v.height, 7000);
  EXPECT_DOUBLE_EQ(v.barLeft, 3500);
  EXPECT_EQ(v.columns, (std::array<double, 3>{1000, 1000, 1000}));
  // No engine ticked: an empty list.
  EXPECT_EQ(store.read(settings::kEngines), QString());
}

}  // namespace
}  // namespace turnavi::mainwindow
