// The menu as data: every item has a caption, a key and a parent, and commands are
// found by the chosen item's key. The main window's menu bar and the tray's pop-up
// menu are both built from this model.
#pragma once

#include <QList>
#include <QString>

namespace turnavi::mainwindow {

struct MenuItem {
  QString caption;
  QString helpText;
  int itemData = 0;
  int parent = 0;  // index of the parent item; 0 = top level
  int icon = -1;   // image index; -1 = none
  bool checked = false;
  bool enabled = true;
  QString key;

  bool isSeparator() const { return caption == QLatin1String("-"); }
};

class MenuModel {
 public:
  // Adds an item under `parent` (0 = top level) and returns its index (1-based).
  int addItem(const QString& caption, const QString& helpText, int itemData, int parent,
              int icon, bool checked, bool enabled, const QString& key);
  // A plain item: empty help text, data 0, no icon, unchecked, enabled.
  int add(const QString& caption, const QString& key, int parent) {
    return addItem(caption, QString(), 0, parent, -1, false, true, key);
  }

  int count() const { return static_cast<int>(items_.size()); }
  // Index 1 ... count(); anything else gives an empty item.
  const MenuItem& item(int index) const;
  QString key(int index) const { return item(index).key; }
  // The index of the first item with `key`, 0 when there is none.
  int indexOfKey(const QString& key) const;
  // The indexes of the children of `parent` (0 = top level), in insertion order.
  QList<int> children(int parent) const;

 private:
  QList<MenuItem> items_;
};

// The main window's menu, item by item in its fixed order. The partner portal's item
// is captioned with the portal's host name.
void buildMainMenu(MenuModel& menu, const QString& portalCaption);

// What a menu key does. Keys are compared exactly; any other key (the top-level
// items, separators) does nothing.
enum class MenuCommand {
  None,
  WebHelp,       // mnuWebdeyardim
  Faq,           // mnuSSS
  WebTurnavi,    // mnuwebdeturnavi
  About,         // mnuhakkimizda
  WebMaker,      // mnuwebdekavrel
  Portal,        // mnuportalcom
  SaveAllLinks,  // mnutumlinklerikaydet
  SaveChecked,   // mnusecilmisliklerikaydet
  EngineStatus,  // mnuMotorDurumu
  Exit,          // mnuExit
};
MenuCommand commandForKey(const QString& key);

// The address a web command opens (help, FAQ, product home, maker, portal); empty
// for commands that open nothing.
QString addressForCommand(MenuCommand command);

}  // namespace turnavi::mainwindow
