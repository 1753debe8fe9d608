// The tray's pictures: the steady icon and the two flash icons, and the images of the
// tray menu's image list, all drawn here so the program ships no image files.
#pragma once

#include <QIcon>
#include <QString>

#include "tray/tray_flash.h"

namespace turnavi::tray {

// Draws one of the tray form's pictures (needs the GUI application).
QIcon drawTrayPicture(TrayPicture picture);

// Draws the image of the tray menu's image list with `key` (see trayImageKeys()); a
// null icon for an unknown key.
QIcon drawMenuImage(const QString& key);

}  // namespace turnavi::tray
