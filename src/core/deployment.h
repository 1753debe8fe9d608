// Deployment values: the hosts this build talks to. The one place to change them.
#pragma once

#include <QString>

namespace turnavi::deployment {

// The product's web server (banner and newspapers directory in production).
inline const QString productServerHost = QStringLiteral("www.turnavi.com.tr");
// The product's web site, named in the window caption before any page status arrives.
inline const QString productSiteHost = QStringLiteral("www.turnavi.com.tr");
// The local test server of development mode (tools/devserver).
inline const QString devServerHost = QStringLiteral("localhost:8080");
// The maker's web site and the partner portal, opened from the help menu; the portal's
// menu item is captioned with its host name.
inline const QString makerSiteHost = QStringLiteral("www.kavrel.com.tr");
inline const QString partnerPortalHost = QStringLiteral("www.kavrelportal.com.tr");

}  // namespace turnavi::deployment
