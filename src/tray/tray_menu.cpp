// The tray menu's rows and commands; see tray_menu.h.
#include "tray/tray_menu.h"

#include "core/deployment.h"

namespace turnavi::tray {

// Built once on first call and returned by reference, so every caller shares one list. An item's
// icon index is its key's position here, e.g. "web" is 2 and "ofolder" is 10.
const QStringList& trayImageKeys() {
  static const QStringList keys = {
      QStringLiteral("portallogo2"), QStringLiteral("dikkat"), QStringLiteral("web"),     QStringLiteral("buyutec"),
      QStringLiteral("kitap1"),      QStringLiteral("dollar"), QStringLiteral("todo"),    QStringLiteral("email"),
      QStringLiteral("toolbox"),     QStringLiteral("x"),      QStringLiteral("ofolder"),
  };
  return keys;
}

int AddMenuitem(MenuModel& menu, const QStringList& imageKeys, const QString& key, const QString& parent,
                const QString& baslik, const QString& imagename) {
  // 0 is the parent index passed for a top-level item. With a parent key, the model's indexOfKey
  // lookup decides the index instead.
  int parentIndex = 0;
  int iconIndex = -1;
  if (!parent.isEmpty()) parentIndex = menu.indexOfKey(parent);
  // indexOf gives -1 for a name not in the list, the same value as for no image. For example,
  // "email" gives 7.
  if (!imagename.isEmpty()) iconIndex = static_cast<int>(imageKeys.indexOf(imagename));
  // Only the caption, parent, icon and key differ between items; the other arguments are the same
  // for every item.
  return menu.addItem(baslik, QString(), 0, parentIndex, iconIndex, false, true, key);
}

// The rows are added in table order, and each parent is looked up by key when its child is added,
// so a parent row must come before its children. With developmentMode false, only the seven rows
// whose devOnly is false are added, ending with "exit".
void CreateMenus(MenuModel& menu, bool developmentMode, const QString& portalCaption) {
  struct Row {
    const char* key;
    const char* caption;  // UTF-8; null for the portal's caption
    const char* parent;
    const char* image;
    // When true, the row is skipped unless in development mode.
    bool devOnly;
  };
  // In the order of adding. The last three land in sub-menus added earlier; the last
  // one shares its parent's key, and is placed while only the parent carries it.
  static const Row kRows[] = {
      {"mainform", "Anasayfa", "", "portallogo2", false},
      {"", "-", "", "", false},
      {"sondakika", "Son dakika", "", "dikkat", true},
      {"", "-", "", "", true},
      {"eniyilinkler", "En iyi linkler", "", "web", true},
      {"", "-", "", "", true},
      {"arama", "Ara", "", "buyutec", true},
      {"sozluk", "Sözlük", "", "kitap1", true},
      {"dovizhesabi", "Otamatik döviz hesabı", "", "dollar", true},
      {"", "-", "", "", true},
      {"todos", "Yapılacak işler", "", "todo", true},
      {"linklerim", "Linklerim", "", "web", true},
      {"checkemail", "EMail kontrolu", "", "email", true},
      {"checkallemailaccounts", "Bütün hesaplar", "checkemail", "email", true},
      {"", "-", "checkemail", "", true},
      {"addemailaccount", "Yeni hesap ekle", "checkemail", "email", true},
      {"", "-", "", "", true},
      {"eklentiler", "Eklentiler", "", "", true},
      {"eklentiyukle", "Eklenti yükle", "", "", true},
      {"", "-", "", "", true},
      {"ayarlar", "Ayarlar", "", "toolbox", true},
      {"", "-", "", "", true},
      {"help", "Yardım", "", "", false},
      {"sss", "Sıkça sorulan sorular", "", "", false},
      {"about", "Hakkımızda", "", "", false},
      {"", "-", "", "", false},
      {"exit", "Çıkış", "", "x", false},
      {"aramamotorlari", "Arama Motorları", "eniyilinkler", "ofolder", true},
      {"chat", "Caht", "eniyilinkler", "ofolder", true},
      {"aramamotorlari", nullptr, "aramamotorlari", "web", true},
  };
  // The image list is fetched once, outside the loop.
  const QStringList& images = trayImageKeys();
  for (const Row& r : kRows) {
    if (r.devOnly && !developmentMode) continue;
    // Captions are decoded as UTF-8 because they hold Turkish letters. Keys, parents and image
    // names are plain ASCII, so Latin-1 reads them unchanged.
    const QString caption = r.caption ? QString::fromUtf8(r.caption) : portalCaption;
    AddMenuitem(menu, images, QString::fromLatin1(r.key), QString::fromLatin1(r.parent), caption,
                QString::fromLatin1(r.image));
  }
}

// Matching is exact and case-sensitive. Rows without a command, and the empty key of separator
// rows, give None.
TrayCommand trayCommandForKey(const QString& key) {
  if (key == QLatin1String("mainform")) return TrayCommand::RestoreMainWindow;
  if (key == QLatin1String("exit")) return TrayCommand::Exit;
  if (key == QLatin1String("help")) return TrayCommand::Help;
  if (key == QLatin1String("sss")) return TrayCommand::Faq;
  if (key == QLatin1String("about")) return TrayCommand::About;
  return TrayCommand::None;
}

// Help and Faq share the /trv/help/ path on the product site's host. Every other command gets an
// empty QString.
QString trayAddressForCommand(TrayCommand command) {
  const QString site = QStringLiteral("http://") + deployment::productSiteHost;
  switch (command) {
    case TrayCommand::Help: return site + QStringLiteral("/trv/help/");
    case TrayCommand::Faq: return site + QStringLiteral("/trv/help/sss.shtml");
    default: return {};
  }
}

}  // namespace turnavi::tray
