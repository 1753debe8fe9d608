// The smaller pieces of the main window: the pane's size events, the menu model and
// its command keys, the banner address, the busy animation's counter.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "core/deployment.h"
#include "mainwindow/banner.h"
#include "mainwindow/busy_animation.h"
#include "mainwindow/menu_model.h"
#include "mainwindow/pane.h"

namespace turnavi::mainwindow {
namespace {

// The order of a pane's size events, as "w:<n>" and "h:<n>".
QStringList sizeEvents(MyPane& pane, double w, double h) {
  QStringList log;
  // Both lambdas capture the local log by reference, so the connections are cut before returning;
  // a later reportSize on the same pane would otherwise write through a dangling reference.
  auto c1 = QObject::connect(&pane, &MyPane::SizeWidth, [&](int s) { log << QStringLiteral("w:%1").arg(s); });
  auto c2 = QObject::connect(&pane, &MyPane::SizeHeight, [&](int s) { log << QStringLiteral("h:%1").arg(s); });
  pane.reportSize(w, h);
  QObject::disconnect(c1);
  QObject::disconnect(c2);
  return log;
}

// The pane keeps the last width and height it reported and emits a signal only for a dimension
// whose rounded value differs, width before height. Example: from 4000×3000, a report of
// 4000.5×3001.5 rounds to 4000 and 3002, so only "h:3002" would follow a width check. The test
// expects "w:4000" there, so the earlier 4000 still counts as a change.
TEST(MyPane, ReportsOnlyRealChangesWidthFirst) {
  MyPane pane(QStringLiteral("paneTest"));
  // A fresh pane has nothing to compare against, so its first report raises both events.
  EXPECT_EQ(sizeEvents(pane, 3090, 2685), (QStringList{"w:3090", "h:2685"}));
  EXPECT_EQ(sizeEvents(pane, 3090, 2685), QStringList{});          // same size
  EXPECT_EQ(sizeEvents(pane, 3090, 3000), (QStringList{"h:3000"}));  // height only
  EXPECT_EQ(sizeEvents(pane, 4000, 3000), (QStringList{"w:4000"}));
  // Rounded half to even.
  EXPECT_EQ(sizeEvents(pane, 4000.5, 3001.5), (QStringList{"w:4000", "h:3002"}));
  // The stored values are the rounded ones, not the doubles passed in.
  EXPECT_EQ(pane.lastReportedWidth(), 4000);
  EXPECT_EQ(pane.lastReportedHeight(), 3002);
}

// Only reportSize raises size events; hide and show alone leave both spies at zero.
TEST(MyPane, HidingAndShowingRaisesNoSizeEvent) {
  MyPane pane(QStringLiteral("paneTest"));
  pane.reportSize(1000, 1000);
  QSignalSpy w(&pane, &MyPane::SizeWidth);
  QSignalSpy h(&pane, &MyPane::SizeHeight);
  pane.hide();
  pane.show();
  pane.hide();
  EXPECT_EQ(w.count() + h.count(), 0);
}

// Items are numbered from 1 and each parent is the number of another item, 0 meaning top level.
// "Tümünü kaydet" has parent 4, "Linkleri kaydet", which sits under 3, "Araçlar". Separators have
// caption "-" and an empty key.
TEST(MainMenu, ItemsInOrderWithKeysAndParents) {
  MenuModel m;
  buildMainMenu(m, QStringLiteral("www.portal.example"));
  struct Row {
    const char* caption;
    const char* key;
    int parent;
  };
  const Row expected[] = {
      {"&Dosya", "mnuFileTOP", 0},
      {"&Çıkış", "mnuExit", 1},
      {"&Araçlar", "mnuToolsTOP", 0},
      {"&Linkleri kaydet", "mnuLinklerikaydet", 3},
      {"&Tümünü kaydet", "mnutumlinklerikaydet", 4},
      {"&Seçilmiş olanları kaydet", "mnusecilmisliklerikaydet", 4},
      {"&Yardım", "mnuHelpTOP", 0},
      {"&Webde yardım", "mnuWebdeyardim", 7},
      {"&Sıkça sorulan sorular", "mnuSSS", 7},
      {"&Webde Turnavi", "mnuwebdeturnavi", 7},
      {"-", "", 7},
      {"&Hakkımızda", "mnuhakkimizda", 7},
      {"&Webde Kavrel", "mnuwebdekavrel", 7},
      {"-", "", 7},
      {"www.portal.example", "mnuportalcom", 7},
      {"&Motor durumu", "mnuMotorDurumu", 3},  // added last, shown under "Araçlar"
  };
  ASSERT_EQ(m.count(), static_cast<int>(std::size(expected)));
  // The model's numbering starts at 1, so the array's row i is item i + 1.
  for (int i = 0; i < m.count(); ++i) {
    const MenuItem& item = m.item(i + 1);
    SCOPED_TRACE(item.caption.toStdString());
    EXPECT_EQ(item.caption, QString::fromUtf8(expected[i].caption));
    EXPECT_EQ(item.key, QString::fromUtf8(expected[i].key));
    EXPECT_EQ(item.parent, expected[i].parent);
    EXPECT_EQ(item.icon, -1);
    EXPECT_TRUE(item.enabled);
    EXPECT_FALSE(item.checked);
  }
  // The children of 0 are the three top-level items.
  EXPECT_EQ(m.children(0), (QList<int>{1, 3, 7}));
  EXPECT_EQ(m.indexOfKey(QStringLiteral("mnuExit")), 2);
  // A number past the last item gives an empty key rather than failing.
  EXPECT_EQ(m.key(99), QString());
}

// Keys match exactly and with case: "mnuexit" gives None. Items that only open a submenu also map
// to None.
TEST(MainMenu, CommandsByExactKey) {
  EXPECT_EQ(commandForKey(QStringLiteral("mnuExit")), MenuCommand::Exit);
  EXPECT_EQ(commandForKey(QStringLiteral("mnutumlinklerikaydet")), MenuCommand::SaveAllLinks);
  EXPECT_EQ(commandForKey(QStringLiteral("mnusecilmisliklerikaydet")), MenuCommand::SaveChecked);
  EXPECT_EQ(commandForKey(QStringLiteral("mnuhakkimizda")), MenuCommand::About);
  EXPECT_EQ(commandForKey(QStringLiteral("mnuMotorDurumu")), MenuCommand::EngineStatus);
  // Top-level items, separators, a key in another case: nothing.
  for (const char* key : {"mnuFileTOP", "mnuToolsTOP", "mnuHelpTOP", "mnuLinklerikaydet", "", "mnuexit"})
    EXPECT_EQ(commandForKey(QString::fromLatin1(key)), MenuCommand::None) << key;

  // Web commands build their address from the product host with an http scheme; a command without
  // a page, such as Exit, gives an empty string.
  const QString site = QStringLiteral("http://") + deployment::productSiteHost;
  EXPECT_EQ(addressForCommand(MenuCommand::WebHelp), site + QStringLiteral("/trv/help/"));
  EXPECT_EQ(addressForCommand(MenuCommand::Faq), site + QStringLiteral("/trv/help/sss.shtml"));
  EXPECT_EQ(addressForCommand(MenuCommand::WebTurnavi), site + QStringLiteral("/"));
  EXPECT_EQ(addressForCommand(MenuCommand::Exit), QString());
}

// The version argument is appended as it stands, so it must already carry its "ver=" name; the
// other values get their names here.
TEST(Banner, AddressJoinedWithoutEscaping) {
  EXPECT_EQ(bannerAddress(QStringLiteral("http://localhost:8080/test/banner.asp"), 17,
                          QStringLiteral("20010307090550000"), QStringLiteral("ver=01.00.0023"), QStringLiteral("g")),
            QStringLiteral("http://localhost:8080/test/banner.asp?rs=17&u=20010307090550000&ver=01.00.0023&module=g"));
  // Nothing is escaped, whatever the values hold.
  EXPECT_EQ(bannerAddress(QStringLiteral("b"), 0, QStringLiteral("a b&c"), QStringLiteral("ver=x"), QStringLiteral("a")),
            QStringLiteral("b?rs=0&u=a b&c&ver=x&module=a"));
}

TEST(Banner, RandomNumberCoversZeroTo32000) {
  EXPECT_EQ(bannerRandomNumber(0.0), 0);
  EXPECT_EQ(bannerRandomNumber(0.99999999), 32000);
  EXPECT_EQ(bannerRandomNumber(0.5), 16000);
  // Halves go to the even neighbour: 0.5/32000 → 0, 1.5/32000 → 2.
  EXPECT_EQ(bannerRandomNumber(0.5 / 32000), 0);
  EXPECT_EQ(bannerRandomNumber(1.5 / 32000), 2);
}

// The animation counts starts minus stops and plays only while that count is positive.
TEST(BusyAnimation, PlaysFromFirstStartToLastStop) {
  BusyAnimation anim;
  ASSERT_TRUE(anim.openClip(QStringLiteral(TURNAVI_SOURCE_DIR "/data/clips/turnavi.gif")));
  EXPECT_FALSE(anim.isPlaying());
  anim.AnimStart();
  EXPECT_TRUE(anim.isPlaying());
  anim.AnimStart();  // a second activity
  anim.AnimStop();
  EXPECT_TRUE(anim.isPlaying());
  EXPECT_EQ(anim.count(), 1);
  anim.AnimStop();
  EXPECT_FALSE(anim.isPlaying());
  EXPECT_TRUE(anim.clipLoaded());  // resting on the first frame again
  // An unbalanced stop leaves the counter negative; the next start does not play.
  anim.AnimStop();
  EXPECT_EQ(anim.count(), -1);
  // From -1 this start brings the count to 0, which does not play.
  anim.AnimStart();
  EXPECT_FALSE(anim.isPlaying());
}

// Without a clip the counter still moves with each start and stop, but nothing ever plays.
TEST(BusyAnimation, MissingClipLeavesItEmpty) {
  BusyAnimation anim;
  EXPECT_FALSE(anim.openClip(QStringLiteral("/nonexistent/turnavi.gif")));
  EXPECT_FALSE(anim.clipLoaded());
  anim.AnimStart();
  EXPECT_EQ(anim.count(), 1);
  EXPECT_FALSE(anim.isPlaying());
  anim.AnimStop();
  EXPECT_EQ(anim.count(), 0);
}

}  // namespace
}  // namespace turnavi::mainwindow
