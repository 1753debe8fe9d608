// OpenWithShell: the installed opener, or xdg-open as a detached process.
#include "transfer/open_with_shell.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace turnavi::transfer {
namespace {

ShellOpener g_opener = nullptr;

bool OpenWithXdg(const QString& target) {
  const QUrl url = ShellTargetUrl(target);
  if (!url.isValid() || url.isEmpty()) return false;
  return QProcess::startDetached(QStringLiteral("xdg-open"), {url.toString(QUrl::FullyEncoded)});
}

}  // namespace

QUrl ShellTargetUrl(const QString& target) {
  const QString t = target.trimmed();
  if (t.isEmpty()) return QUrl();
  const QFileInfo file(t);
  if (QDir::isAbsolutePath(t) && file.exists()) return QUrl::fromLocalFile(file.absoluteFilePath());
  return QUrl::fromUserInput(t, QDir::currentPath(), QUrl::DefaultResolution);
}

void SetShellOpener(ShellOpener opener) { g_opener = opener; }

bool OpenWithShell(const QString& target) {
  if (g_opener != nullptr) return g_opener(target);
  return OpenWithXdg(target);
}

}  // namespace turnavi::transfer
