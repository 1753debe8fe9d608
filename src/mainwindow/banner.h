// The banner request: the address the banner pane loads every 60 seconds.
#pragma once

#include <QString>

namespace turnavi::mainwindow {

inline constexpr int kBannerIntervalMs = 60000;

// r in [0, 1) times 32000, rounded half to even: 0 ... 32000.
int bannerRandomNumber(double r);

// BannerUrl?rs=<n>&u=<user id>&<version tag>&module=<module code>, joined without any
// escaping (the version tag carries its own "ver=").
QString bannerAddress(const QString& bannerUrl, int n, const QString& userId,
                      const QString& versionTag, const QString& moduleCode);

}  // namespace turnavi::mainwindow
