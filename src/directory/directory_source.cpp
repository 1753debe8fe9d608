#include "directory/directory_source.h"

#include <QDir>

#include "core/deployment.h"
#include "core/settings_keys.h"
#include "directory/cgazeteler.h"
#include "directory/directory_reasons.h"
#include "directory/feed_list_source.h"
#include "transfer/transfer_channels.h"

namespace turnavi::directory {

const QString DirectorySource::kPreparingText = QStringLiteral("Bilgiler alındı kullanıma hazırlanıyor");
const QString DirectorySource::kNotADirectoryText = directoryReasonText(DirectoryReason::NotADirectory);

DirectorySource::~DirectorySource() = default;

DirectorySourceKind directorySource(const SettingsStore& store, bool developmentMode) {
  const QString value = store.read(settings::kDirectorySource).trimmed().toLower();
  if (value == QLatin1String("feeds")) return DirectorySourceKind::Feeds;
  if (value == QLatin1String("server")) return DirectorySourceKind::Server;
  // The product server answers only in development mode, where the test server
  // stands in for it.
  return developmentMode ? DirectorySourceKind::Server : DirectorySourceKind::Feeds;
}

QString feedListLocation(const SettingsStore& store, const QString& dataFolder, bool developmentMode) {
  const QString stored = store.read(settings::kFeedList).trimmed();
  if (!stored.isEmpty()) return stored;
  if (developmentMode)
    return QStringLiteral("http://") + deployment::devServerHost + QStringLiteral("/test/feeds/feeds.opml");
  return QDir(dataFolder).filePath(QStringLiteral("feeds.opml"));
}

std::unique_ptr<DirectorySource> makeDirectorySource(const SettingsStore& store, bool developmentMode,
                                                     const QString& dataFolder, const QString& directoryUrl,
                                                     transfer::TransferChannels& channels) {
  if (directorySource(store, developmentMode) == DirectorySourceKind::Feeds)
    return std::make_unique<FeedListSource>(channels.Manager(), feedListLocation(store, dataFolder, developmentMode));
  auto server = std::make_unique<CGazeteler>(directoryUrl);
  server->SetNetObject(channels.InetPool(0));
  return server;
}

}  // namespace turnavi::directory
