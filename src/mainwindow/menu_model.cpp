// The menu model and the main window's menu; see menu_model.h.
#include "mainwindow/menu_model.h"

#include "core/deployment.h"

namespace turnavi::mainwindow {

// Appends the item and returns count(), which after the append is the new item's 1-based index:
// the first item added gets 1, the fifth gets 5. Keys are not checked for duplicates; indexOfKey
// finds the earliest one.
int MenuModel::addItem(const QString& caption, const QString& helpText, int itemData, int parent,
                       int icon, bool checked, bool enabled, const QString& key) {
  items_.append(MenuItem{caption, helpText, itemData, parent, icon, checked, enabled, key});
  return count();
}

const MenuItem& MenuModel::item(int index) const {
  // A single empty item shared by every out-of-range lookup, so the returned reference stays
  // valid. Index 0, the top-level "parent", also lands here.
  static const MenuItem kNone;
  if (index < 1 || index > count()) return kNone;
  // Converts the 1-based index to the list's 0-based position.
  return items_[index - 1];
}

int MenuModel::indexOfKey(const QString& key) const {
  // Linear scan that returns the first match's position plus one. The value 0 for "none" can never
  // be a real index, because indexes start at 1.
  for (int i = 0; i < count(); ++i)
    if (items_[i].key == key) return i + 1;
  return 0;
}

QList<int> MenuModel::children(int parent) const {
  QList<int> out;
  // Passing 0 collects the top-level items. Because the scan runs in list order, children come
  // back in insertion order.
  for (int i = 0; i < count(); ++i)
    if (items_[i].parent == parent) out.append(i + 1);
  return out;
}

void buildMainMenu(MenuModel& m, const QString& portalCaption) {
  // Each item's number is its position, so the order of these calls fixes every index. Here File
  // is 1, Exit 2, Tools 3, the links submenu 4, and so on up to the portal at 15.
  const int file = m.add(QStringLiteral("&Dosya"), QStringLiteral("mnuFileTOP"), 0);
  m.add(QStringLiteral("&Çıkış"), QStringLiteral("mnuExit"), file);
  const int tools = m.add(QStringLiteral("&Araçlar"), QStringLiteral("mnuToolsTOP"), 0);
  const int links = m.add(QStringLiteral("&Linkleri kaydet"), QStringLiteral("mnuLinklerikaydet"), tools);
  m.add(QStringLiteral("&Tümünü kaydet"), QStringLiteral("mnutumlinklerikaydet"), links);
  m.add(QStringLiteral("&Seçilmiş olanları kaydet"), QStringLiteral("mnusecilmisliklerikaydet"), links);
  const int help = m.add(QStringLiteral("&Yardım"), QStringLiteral("mnuHelpTOP"), 0);
  m.add(QStringLiteral("&Webde yardım"), QStringLiteral("mnuWebdeyardim"), help);
  m.add(QStringLiteral("&Sıkça sorulan sorular"), QStringLiteral("mnuSSS"), help);
  m.add(QStringLiteral("&Webde Turnavi"), QStringLiteral("mnuwebdeturnavi"), help);
  // Separators have an empty key, so commandForKey gives None for them and choosing one does
  // nothing.
  m.add(QStringLiteral("-"), QString(), help);
  m.add(QStringLiteral("&Hakkımızda"), QStringLiteral("mnuhakkimizda"), help);
  m.add(QStringLiteral("&Webde Kavrel"), QStringLiteral("mnuwebdekavrel"), help);
  m.add(QStringLiteral("-"), QString(), help);
  m.add(portalCaption, QStringLiteral("mnuportalcom"), help);
  // Added last so the items above keep their numbers; shown under "Araçlar".
  m.add(QStringLiteral("&Motor durumu"), QStringLiteral("mnuMotorDurumu"), tools);
}

MenuCommand commandForKey(const QString& key) {
  struct Entry {
    const char* key;
    MenuCommand command;
  };
  // Top-level keys and the links submenu key are absent from this table, so they map to None.
  static const Entry kTable[] = {
      {"mnuWebdeyardim", MenuCommand::WebHelp},
      {"mnuSSS", MenuCommand::Faq},
      {"mnuwebdeturnavi", MenuCommand::WebTurnavi},
      {"mnuhakkimizda", MenuCommand::About},
      {"mnuwebdekavrel", MenuCommand::WebMaker},
      {"mnuportalcom", MenuCommand::Portal},
      {"mnutumlinklerikaydet", MenuCommand::SaveAllLinks},
      {"mnusecilmisliklerikaydet", MenuCommand::SaveChecked},
      {"mnuMotorDurumu", MenuCommand::EngineStatus},
      {"mnuExit", MenuCommand::Exit},
  };
  for (const Entry& e : kTable)
    if (key == QLatin1String(e.key)) return e.command;
  return MenuCommand::None;
}

QString addressForCommand(MenuCommand command) {
  namespace d = turnavi::deployment;
  const QString http = QStringLiteral("http://");
  // About, the save and status commands, Exit and None all fall to the default and open no
  // address.
  switch (command) {
    case MenuCommand::WebHelp: return http + d::productSiteHost + QStringLiteral("/trv/help/");
    case MenuCommand::Faq: return http + d::productSiteHost + QStringLiteral("/trv/help/sss.shtml");
    case MenuCommand::WebTurnavi: return http + d::productSiteHost + QStringLiteral("/");
    case MenuCommand::WebMaker: return http + d::makerSiteHost + QStringLiteral("/");
    case MenuCommand::Portal: return http + d::partnerPortalHost + QStringLiteral("/");
    default: return {};
  }
}

}  // namespace turnavi::mainwindow
