// The tray menu: its rows, keys, parents and images in both run modes, the widget menu
// built from it, and the commands of its keys.
#include <gtest/gtest.h>

#include <QMenu>

#include "core/deployment.h"
#include "tray/frm_tray.h"
#include "tray/tray_menu.h"

using namespace turnavi;
using namespace turnavi::tray;

namespace {

// Keys in order, "-" for a separator.
QStringList keysOf(const MenuModel& m) {
  QStringList out;
  for (int i = 1; i <= m.count(); ++i) out << (m.item(i).isSeparator() ? QStringLiteral("-") : m.key(i));
  return out;
}

// The texts of a widget menu's actions, "-" for separators, a sub-menu as "caption>".
QStringList textsOf(const QMenu* menu) {
  QStringList out;
  for (const QAction* a : menu->actions())
    out << (a->isSeparator() ? QStringLiteral("-") : a->text() + (a->menu() ? QStringLiteral(">") : QString()));
  return out;
}

QMenu* subMenu(const QMenu* menu, const QString& caption) {
  for (const QAction* a : menu->actions())
    if (a->text() == caption) return a->menu();
  return nullptr;
}

}  // namespace

TEST(TrayMenu, DevelopmentModeAddsEveryRowWithItsParentAndImage) {
  MenuModel m;
  CreateMenus(m, true, QStringLiteral("portal.example"));
  EXPECT_EQ(keysOf(m).join(QLatin1Char(' ')),
            QStringLiteral("mainform - sondakika - eniyilinkler - arama sozluk dovizhesabi - todos linklerim "
                           "checkemail checkallemailaccounts - addemailaccount - eklentiler eklentiyukle - "
                           "ayarlar - help sss about - exit aramamotorlari chat aramamotorlari"));

  // Parents by index: the e-mail rows under "checkemail", the last three added rows in
  // the sub-menus of "En iyi linkler" and of "Arama Motorları".
  const int eniyi = m.indexOfKey(QStringLiteral("eniyilinkler"));
  const int checkemail = m.indexOfKey(QStringLiteral("checkemail"));
  ASSERT_EQ(eniyi, 5);
  ASSERT_EQ(checkemail, 13);
  const QList<int> expectedParent = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, checkemail, checkemail, checkemail,
                                     0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, eniyi, eniyi, 28};
  ASSERT_EQ(m.count(), expectedParent.size());
  for (int i = 1; i <= m.count(); ++i) EXPECT_EQ(m.item(i).parent, expectedParent[i - 1]) << i;
  EXPECT_EQ(m.indexOfKey(QStringLiteral("aramamotorlari")), 28);
  EXPECT_EQ(m.item(30).caption, QStringLiteral("portal.example"));

  // Images: the 0-based position of the image key in the image list.
  const QStringList& images = trayImageKeys();
  const struct {
    int row;
    const char* image;  // null: no image
  } icons[] = {{1, "portallogo2"}, {2, nullptr},  {3, "dikkat"},   {5, "web"},      {7, "buyutec"}, {8, "kitap1"},
               {9, "dollar"},      {11, "todo"},  {12, "web"},     {14, "email"},   {18, nullptr},  {21, "toolbox"},
               {23, nullptr},      {27, "x"},     {28, "ofolder"}, {29, "ofolder"}, {30, "web"}};
  for (const auto& c : icons)
    EXPECT_EQ(m.item(c.row).icon, c.image ? images.indexOf(QLatin1String(c.image)) : -1) << c.row;
  EXPECT_EQ(m.item(1).icon, 0);
  EXPECT_EQ(m.item(27).icon, 9);

  for (int i = 1; i <= m.count(); ++i) {
    EXPECT_TRUE(m.item(i).helpText.isEmpty());
    EXPECT_TRUE(m.item(i).enabled);
    EXPECT_FALSE(m.item(i).checked);
    EXPECT_EQ(m.item(i).itemData, 0);
  }
}

TEST(TrayMenu, ProductionModeHoldsOnlyTheCommonRows) {
  MenuModel m;
  CreateMenus(m, false, QStringLiteral("portal.example"));
  EXPECT_EQ(keysOf(m), QStringList({QStringLiteral("mainform"), QStringLiteral("-"), QStringLiteral("help"),
                                    QStringLiteral("sss"), QStringLiteral("about"), QStringLiteral("-"),
                                    QStringLiteral("exit")}));
  EXPECT_EQ(m.item(1).caption, QStringLiteral("Anasayfa"));
  EXPECT_EQ(m.item(7).caption, QStringLiteral("Çıkış"));
}

TEST(TrayMenu, AddMenuitemFallsBackToTopLevelAndNoImage) {
  MenuModel m;
  const QStringList images = {QStringLiteral("a"), QStringLiteral("b")};
  EXPECT_EQ(AddMenuitem(m, images, QStringLiteral("p"), QString(), QStringLiteral("P"), QStringLiteral("b")), 1);
  EXPECT_EQ(AddMenuitem(m, images, QStringLiteral("c"), QStringLiteral("p"), QStringLiteral("C"), QString()), 2);
  EXPECT_EQ(AddMenuitem(m, images, QStringLiteral("d"), QStringLiteral("nope"), QStringLiteral("D"),
                        QStringLiteral("nope")),
            3);
  EXPECT_EQ(m.item(1).icon, 1);
  EXPECT_EQ(m.item(2).parent, 1);
  EXPECT_EQ(m.item(2).icon, -1);
  EXPECT_EQ(m.item(3).parent, 0);
  EXPECT_EQ(m.item(3).icon, -1);
}

TEST(TrayMenu, WidgetMenuNestsTheSubMenusAndCarriesIndexesAndImages) {
  frmTray tray(true, frmTray::Services{[] { return false; }, {}, {}, {}});
  testing::internal::CaptureStderr();
  tray.load();
  testing::internal::GetCapturedStderr();
  const QMenu* top = tray.popupMenu();
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(textsOf(top).join(QLatin1Char('|')),
            QStringLiteral("Anasayfa|-|Son dakika|-|En iyi linkler>|-|Ara|Sözlük|Otamatik döviz hesabı|-|"
                           "Yapılacak işler|Linklerim|EMail kontrolu>|-|Eklentiler|Eklenti yükle|-|Ayarlar|-|"
                           "Yardım|Sıkça sorulan sorular|Hakkımızda|-|Çıkış"));
  const QMenu* eniyi = subMenu(top, QStringLiteral("En iyi linkler"));
  ASSERT_NE(eniyi, nullptr);
  EXPECT_EQ(textsOf(eniyi), QStringList({QStringLiteral("Arama Motorları>"), QStringLiteral("Caht")}));
  const QMenu* motorlar = subMenu(eniyi, QStringLiteral("Arama Motorları"));
  ASSERT_NE(motorlar, nullptr);
  EXPECT_EQ(textsOf(motorlar), QStringList{deployment::partnerPortalHost});
  EXPECT_EQ(motorlar->actions().at(0)->data().toInt(), 30);
  EXPECT_EQ(textsOf(subMenu(top, QStringLiteral("EMail kontrolu"))),
            QStringList({QStringLiteral("Bütün hesaplar"), QStringLiteral("-"), QStringLiteral("Yeni hesap ekle")}));

  // Each chosen action knows its item, and items with an image show it.
  for (const QAction* a : top->actions()) {
    if (a->isSeparator() || a->menu()) continue;
    const int index = a->data().toInt();
    EXPECT_EQ(a->text(), tray.menu().item(index).caption);
    EXPECT_EQ(!a->icon().isNull(), tray.menu().item(index).icon >= 0) << index;
  }
}

TEST(TrayMenu, KeysMapToCommandsExactly) {
  struct Case {
    const char* key;
    TrayCommand command;
  };
  const Case cases[] = {
      {"mainform", TrayCommand::RestoreMainWindow},
      {"exit", TrayCommand::Exit},
      {"help", TrayCommand::Help},
      {"sss", TrayCommand::Faq},
      {"about", TrayCommand::About},
      {"Exit", TrayCommand::None},
      {"sondakika", TrayCommand::None},
      {"aramamotorlari", TrayCommand::None},
      {"", TrayCommand::None},
  };
  for (const Case& c : cases) EXPECT_EQ(trayCommandForKey(QLatin1String(c.key)), c.command) << c.key;
  const QString site = QStringLiteral("http://") + deployment::productSiteHost;
  EXPECT_EQ(trayAddressForCommand(TrayCommand::Help), site + QStringLiteral("/trv/help/"));
  EXPECT_EQ(trayAddressForCommand(TrayCommand::Faq), site + QStringLiteral("/trv/help/sss.shtml"));
  EXPECT_TRUE(trayAddressForCommand(TrayCommand::About).isEmpty());
}
