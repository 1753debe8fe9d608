// The scheme check for addresses that open in the browser pane.
#include "transfer/web_address.h"

namespace turnavi::transfer {

WebAddress CheckWebAddress(const QString& address) {
  const QString trimmed = address.trimmed();
  if (trimmed.isEmpty()) return {};
  // Read as the browser pane reads what it is given, so that the address checked is
  // the address opened (a bare host name becomes http://, a path becomes file:).
  const QUrl url = QUrl::fromUserInput(trimmed);
  if (!url.isValid()) return {WebAddress::Refused, url};
  const QString scheme = url.scheme().toLower();
  if ((scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty()) {
    return {WebAddress::Allowed, url};
  }
  if (scheme == QLatin1String("about") && url.path() == QLatin1String("blank") && !url.hasQuery() &&
      !url.hasFragment()) {
    return {WebAddress::Allowed, url};
  }
  return {WebAddress::Refused, url};
}

QString RefusedAddressText(const QString& address) {
  // Long data: addresses would fill the caption; the start tells enough.
  constexpr qsizetype kShown = 80;
  const QString shown = address.size() > kShown ? address.left(kShown) + QStringLiteral("…") : address;
  return QStringLiteral("Adres açılmadı, yalnızca http ve https adresleri açılır: ") + shown;
}

}  // namespace turnavi::transfer
