// Hands a URL or a document path to the desktop's default handler.
//
// The transfer layer is headless (no QtGui), so it cannot call QDesktopServices
// itself. The GUI installs an opener at start-up:
//   turnavi::transfer::SetShellOpener([](const QString& t) {
//     return QDesktopServices::openUrl(turnavi::transfer::ShellTargetUrl(t)); });
// Until one is installed (the CLI, tests), the target is handed to `xdg-open` as a
// detached process. Either way OpenWithShell returns at once: false when nothing could
// take the target (no handler for it, no xdg-open), so the caller can say so.
#pragma once

#include <QString>
#include <QUrl>

namespace turnavi::transfer {

using ShellOpener = bool (*)(const QString& target);

bool OpenWithShell(const QString& target);

// Installs the opener; nullptr restores the xdg-open default.
void SetShellOpener(ShellOpener opener);

// The target as a URL: an existing local path becomes a file: URL, anything else
// is read as a URL the way a user would type it (bare host names get http://).
// Handing a URL rather than the raw text to the handler keeps a target that begins
// with "-" from being taken as an option.
QUrl ShellTargetUrl(const QString& target);

}  // namespace turnavi::transfer
