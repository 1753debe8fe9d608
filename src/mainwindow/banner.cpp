// The banner request; see banner.h.
#include "mainwindow/banner.h"

#include "mainwindow/pane.h"

namespace turnavi::mainwindow {

// Halfway products go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int bannerRandomNumber(double r) { return roundHalfEven(r * 32000.0); }

QString bannerAddress(const QString& bannerUrl, int n, const QString& userId,
                      const QString& versionTag, const QString& moduleCode) {
  // For example, n 123 and user id "abc" give <url>?rs=123&u=abc&<tag>&module=<code>.
  return bannerUrl + QStringLiteral("?") + QStringLiteral("rs=") + QString::number(n) +
         QStringLiteral("&u=") + userId + QStringLiteral("&") + versionTag +
         QStringLiteral("&module=") + moduleCode;
}

}  // namespace turnavi::mainwindow
