#include "directory/feed_source.h"

#include <QDir>

#include "core/deployment.h"
#include "core/settings_keys.h"
#include "directory/cgazeteler.h"
#include "directory/gazeteler_directory.h"

namespace turnavi::directory {

const QString FeedGazeteler::kFailedFeedsText = QStringLiteral("Alınamayan kaynaklar:");

DirectorySource directorySource(const SettingsStore& store, bool developmentMode) {
  const QString value = store.read(settings::kDirectorySource).trimmed().toLower();
  if (value == QLatin1String("feeds")) return DirectorySource::Feeds;
  if (value == QLatin1String("server")) return DirectorySource::Server;
  // The product server answers only in development mode, where the test server
  // stands in for it.
  return developmentMode ? DirectorySource::Server : DirectorySource::Feeds;
}

QString feedListLocation(const SettingsStore& store, const QString& dataFolder, bool developmentMode) {
  const QString stored = store.read(settings::kFeedList).trimmed();
  if (!stored.isEmpty()) return stored;
  if (developmentMode) return QStringLiteral("http://") + deployment::devServerHost + QStringLiteral("/test/feeds/feeds.opml");
  return QDir(dataFolder).filePath(QStringLiteral("feeds.opml"));
}

FeedGazeteler::FeedGazeteler(GazetelerDirectory& directory, QNetworkAccessManager* manager, QObject* parent)
    : QObject(parent), directory_(directory), loader_(manager) {
  connect(&loader_, &FeedDirectoryLoader::progress, this,
          [this](int done, int total) { emit stateText(FeedDirectoryLoader::progressText(done, total)); });
  connect(&loader_, &FeedDirectoryLoader::finished, this, &FeedGazeteler::onFinished);
  connect(&directory_, &GazetelerDirectory::built, this, [this] {
    if (!awaitingBuild_) return;
    awaitingBuild_ = false;
    emit succeeded();
  });
  connect(&directory_, &GazetelerDirectory::refused, this, [this] {
    if (!awaitingBuild_) return;
    awaitingBuild_ = false;
    emit failed(CGazeteler::kNotADirectoryText);
  });
}

void FeedGazeteler::Start(const QString& listLocation) {
  report_.clear();
  awaitingBuild_ = false;
  loader_.start(listLocation);
}

void FeedGazeteler::Cancel() {
  loader_.cancel();
  awaitingBuild_ = false;
}

void FeedGazeteler::onFinished(bool ok) {
  const QStringList failures = loader_.failures();
  if (!failures.isEmpty()) report_ = kFailedFeedsText + u'\n' + failures.join(u'\n');
  if (!ok) {
    emit failed(report_.isEmpty() ? loader_.error() : loader_.error() + QStringLiteral("\n\n") + report_);
    return;
  }
  emit stateText(CGazeteler::kPreparingText);
  if (directory_.BuildGazetelerTreeFromBody(loader_.document(), QStringLiteral("text/xml; charset=utf-8"))) {
    awaitingBuild_ = true;
    emit buildStarted();
  } else {
    emit succeeded();  // a rebuild is already running; as CGazeteler does
  }
}

}  // namespace turnavi::directory
