// Decoding of the tray icon's mouse messages and the tooltip field; see tray_messages.h.
#include "tray/tray_messages.h"

namespace turnavi::tray {

// Only the two button releases open the menu, and only a right double click shows the main window.
// Any other number, including those outside 512–521, gives None with a name built from the number,
// e.g. 0 gives "OTHER....: 0".
DecodedTrayMessage decodeTrayMessage(int m) {
  switch (m) {
    case kMouseMove: return {QStringLiteral("MOUSEMOVE"), TrayAction::None};
    case kLButtonDown: return {QStringLiteral("LBUTTONDOWN"), TrayAction::None};
    case kLButtonUp: return {QStringLiteral("LBUTTONUP"), TrayAction::ShowMenu};
    case kLButtonDblClk: return {QStringLiteral("LBUTTONDBLCLK"), TrayAction::None};
    case kRButtonDown: return {QStringLiteral("RBUTTONDOWN"), TrayAction::None};
    case kRButtonUp: return {QStringLiteral("RBUTTONUP"), TrayAction::ShowMenu};
    case kRButtonDblClk: return {QStringLiteral("RBUTTONDBLCLK"), TrayAction::ShowMainWindow};
    case kMButtonDown: return {QStringLiteral("MBUTTONDOWN"), TrayAction::None};
    case kMButtonUp: return {QStringLiteral("MBUTTONUP"), TrayAction::None};
    case kMButtonDblClk: return {QStringLiteral("MBUTTONDBLCLK"), TrayAction::None};
    default: return {QStringLiteral("OTHER....: ") + QString::number(m), TrayAction::None};
  }
}

// Trigger and Context map to releases, so decodeTrayMessage turns both into ShowMenu.
int trayMessageFromActivation(QSystemTrayIcon::ActivationReason reason, Qt::MouseButtons buttons) {
  switch (reason) {
    case QSystemTrayIcon::Trigger: return kLButtonUp;
    case QSystemTrayIcon::Context: return kRButtonUp;
    case QSystemTrayIcon::DoubleClick: return buttons.testFlag(Qt::RightButton) ? kRButtonDblClk : kLButtonDblClk;
    case QSystemTrayIcon::MiddleClick: return kMButtonUp;
    case QSystemTrayIcon::Unknown: break;
  }
  // Unknown, and any reason not listed above, ends here as 0.
  return 0;
}

QString tipField(const QString& text) {
  // For example, "abc" plus its NUL is 4 characters, padded with 60 blanks to 64. A 70-character
  // text becomes 71 with the NUL and is cut to its first 64.
  return (text + QChar(u'\0')).left(kTipFieldWidth).leftJustified(kTipFieldWidth, QLatin1Char(' '));
}

QString tipFieldText(const QString& field) {
  // The first NUL ends the text, so a text that itself holds a NUL is cut there.
  // tipFieldText(tipField("abc")) gives "abc".
  const qsizetype nul = field.indexOf(QChar(u'\0'));
  return nul < 0 ? field : field.left(nul);
}

}  // namespace turnavi::tray
