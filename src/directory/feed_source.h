// The directory's source as the settings choose it (settings_keys.h: DirectorySource,
// FeedList), and the directory client for the feeds: what CGazeteler is for the
// server's document, FeedGazeteler is for the feed list, with the same signals, so
// the newspapers tab runs the same dialog and endings over either.
//
//   stateText("3/40 kaynak alındı")   after each feed (and "0/40 …" at the start)
//   stateText(CGazeteler::kPreparingText), buildStarted()
//                                     the document is built, the tree is rebuilt
//   succeeded()                       the tree is in place; failureReport() names the
//                                     feeds that gave nothing (empty when none)
//   failed(message)                   the list could not be read or every feed
//                                     failed: the tree stays as it was
// Cancel() stops every fetch; nothing more of that run is reported.
#pragma once

#include <QObject>
#include <QString>

#include "core/settings_store.h"
#include "directory/feed_loader.h"

class QNetworkAccessManager;

namespace turnavi::directory {

class GazetelerDirectory;

enum class DirectorySource { Server, Feeds };

DirectorySource directorySource(const SettingsStore& store, bool developmentMode);
// The stored feed list; else, in development mode, the test server's sample list
// (http://localhost:8080/test/feeds/feeds.opml: outside hosts are not reached there),
// otherwise <data folder>/feeds.opml.
QString feedListLocation(const SettingsStore& store, const QString& dataFolder, bool developmentMode = false);

class FeedGazeteler : public QObject {
  Q_OBJECT

 public:
  // The heading of the failure report, before one line per feed.
  static const QString kFailedFeedsText;

  FeedGazeteler(GazetelerDirectory& directory, QNetworkAccessManager* manager, QObject* parent = nullptr);

  void Start(const QString& listLocation);
  void Cancel();
  FeedDirectoryLoader& loader() { return loader_; }
  QString failureReport() const { return report_; }

 signals:
  void stateText(const QString& text);
  void buildStarted();
  void succeeded();
  void failed(const QString& message);

 private:
  void onFinished(bool ok);

  GazetelerDirectory& directory_;
  FeedDirectoryLoader loader_;
  QString report_;
  bool awaitingBuild_ = false;
};

}  // namespace turnavi::directory
