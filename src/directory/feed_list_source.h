// The directory from the feeds of a feed list (FeedDirectoryLoader): progress counts
// the feeds ("3/40 kaynak alındı", "0/40 …" at the start); finished comes when at
// least one feed gave something, with the feeds that gave nothing as its notice
// ("40 kaynaktan 3 tanesi alınamadı; ağaç alınanlardan kuruldu.", details under
// kFailedFeedsText); failed when the list cannot be read or every feed failed.
// cancel() stops every fetch.
#pragma once

#include <QString>

#include "directory/directory_source.h"
#include "directory/feed_loader.h"

class QNetworkAccessManager;

namespace turnavi::directory {

class FeedListSource : public DirectorySource {
  Q_OBJECT

 public:
  // The heading of the failure report, before one line per feed.
  static const QString kFailedFeedsText;

  // The manager must outlive the source. listLocation: a file or an http(s) address.
  FeedListSource(QNetworkAccessManager* manager, const QString& listLocation, QObject* parent = nullptr);

  void start() override;
  void cancel() override;
  // The loader, for its bounds (deadlines, parallel fetches) and its per-feed report.
  FeedDirectoryLoader& loader() { return loader_; }

 private:
  void onFinished(bool ok);

  QString listLocation_;
  FeedDirectoryLoader loader_;
};

}  // namespace turnavi::directory
