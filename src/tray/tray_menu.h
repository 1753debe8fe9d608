// The tray menu as data: the image list's keys, AddMenuitem and CreateMenus that build
// the menu into the shared menu model, and the commands its keys stand for.
#pragma once

#include <QString>
#include <QStringList>

#include "mainwindow/menu_model.h"

namespace turnavi::tray {

using mainwindow::MenuModel;

// The keys of the tray's image list, in list order; an item's icon index is the
// 0-based position of its image key here.
const QStringList& trayImageKeys();

// Adds one item: under the first item whose key is `parent` (top level when `parent`
// is empty), with the image `imagename` of `imageKeys` (none when empty). Returns the
// new item's index. A parent or image key that is not there leaves the item at the
// top level or without an image.
int AddMenuitem(MenuModel& menu, const QStringList& imageKeys, const QString& key, const QString& parent,
                const QString& baslik, const QString& imagename);

// Builds the whole tray menu; the rows of development mode only when
// `developmentMode`. `portalCaption` captions the partner portal's item.
void CreateMenus(MenuModel& menu, bool developmentMode, const QString& portalCaption);

enum class TrayCommand {
  None,
  RestoreMainWindow,  // "mainform"
  Exit,               // "exit"
  Help,               // "help"
  Faq,                // "sss"
  About,              // "about"
};

// The command of a key; keys are compared exactly, and any other key does nothing.
TrayCommand trayCommandForKey(const QString& key);

// The address that Help and Faq open; empty for the other commands.
QString trayAddressForCommand(TrayCommand command);

}  // namespace turnavi::tray
