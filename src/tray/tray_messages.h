// The mouse messages of the tray icon: the platform's activation reasons turned into
// the classic mouse message numbers, and the table that names each number and says
// what the tray does with it.
#pragma once

#include <QString>
#include <QSystemTrayIcon>

namespace turnavi::tray {

// Mouse message numbers as the tray reports them.
enum TrayMessage : int {
  kMouseMove = 512,
  kLButtonDown = 513,
  kLButtonUp = 514,
  kLButtonDblClk = 515,
  kRButtonDown = 516,
  kRButtonUp = 517,
  kRButtonDblClk = 518,
  kMButtonDown = 519,
  kMButtonUp = 520,
  kMButtonDblClk = 521,
};

enum class TrayAction {
  None,
  ShowMenu,        // open the tray menu
  ShowMainWindow,  // show the main window, leaving its window state as it is
};

struct DecodedTrayMessage {
  QString name;  // "LBUTTONUP", ..., or "OTHER....: " + the number
  TrayAction action = TrayAction::None;
};

// Names message `m` and gives its action.
DecodedTrayMessage decodeTrayMessage(int m);

// The message an activation of the icon stands for: a click is a left button release
// (514), the context request a right button release (517), a double click 518 when
// the right button is among `buttons` and 515 otherwise, the middle button a middle
// button release (520). An unknown reason gives 0, which names as "OTHER....: 0".
int trayMessageFromActivation(QSystemTrayIcon::ActivationReason reason, Qt::MouseButtons buttons);

// The tooltip field: 64 characters holding the text followed by a NUL, left-aligned
// and filled with blanks; a longer text is cut to its first 64 characters (and then
// carries no NUL).
inline constexpr int kTipFieldWidth = 64;
QString tipField(const QString& text);
// The text a field shows: everything before its NUL, or all 64 characters.
QString tipFieldText(const QString& field);

}  // namespace turnavi::tray
