// Builds the newspapers directory document from a feed list: reads the list (a file,
// or an http(s) address fetched first), fetches every feed in parallel on channels of
// its own (TransferChannel, outside ClientRegistry: at most parallel() at a time),
// reads each feed on a worker thread as soon as it has arrived (its body is dropped
// then), and fills the directory there when the last one is read.
//
// Bounds: each feed has a deadline of its own from its request to its last byte, the
// build one for the whole (feeds still out then fail with the time-out text), and the
// build as a whole downloads at most maxBuildBytes(): feeds that would go past it fail.
// A list read from a file may name feeds by relative path or file: address, read from
// disk; a list fetched from the web may not (file: fails as an unknown scheme), nor,
// unless the list itself came from this machine or its local network, name a
// loopback or private-network address.
//
//   FeedDirectoryLoader loader(channels.Manager());
//   connect(&loader, &FeedDirectoryLoader::progress, …);   // done / total feeds
//   connect(&loader, &FeedDirectoryLoader::finished, …);   // ok
//   loader.start(path_or_url);
//
// finished(true): directory() holds the directory (document() writes it out as a
// directory document); failures() the feeds that gave
// nothing (a transfer error, an HTTP status of 400 or more, a body that is not a
// feed), one line each. finished(false): the list could not be read, or every feed
// failed; error() says which, and directory() is null. cancel() stops every fetch at
// once; nothing more is reported for that run. Signals never come from inside
// start() or cancel().
#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <atomic>
#include <memory>
#include <vector>

#include "directory/directory_document.h"
#include "directory/feed_list.h"
#include "directory/feed_reader.h"

class QNetworkAccessManager;
class QThreadPool;
class QTimer;

namespace turnavi::transfer {
class TransferChannel;
}

namespace turnavi::directory {

class FeedDirectoryLoader : public QObject {
  Q_OBJECT

 public:
  static constexpr int kDefaultParallel = 6;
  static constexpr int kDefaultMaxItems = 30;
  // A feed larger than this fails rather than fill the memory (full-text section
  // feeds run to about a megabyte).
  static constexpr qint64 kMaxFeedBytes = 16LL * 1024 * 1024;
  // What one build downloads at most, every feed together.
  static constexpr qint64 kMaxBuildBytes = 128LL * 1024 * 1024;
  static constexpr int kDefaultFeedDeadlineMs = 60'000;
  static constexpr int kDefaultBuildDeadlineMs = 180'000;
  // The failure texts of the bounds above.
  static QString budgetSpentText();     // the build's download allowance is used up
  static QString localAddressText();    // a web list names a local-network address

  // The manager must outlive the loader.
  explicit FeedDirectoryLoader(QNetworkAccessManager* manager, QObject* parent = nullptr);
  ~FeedDirectoryLoader() override;

  void setParallel(int n) { parallel_ = n < 1 ? 1 : n; }
  int parallel() const { return parallel_; }
  void setMaxItems(int n) { maxItems_ = n < 1 ? 1 : n; }
  int maxItems() const { return maxItems_; }
  void setTimeouts(int connectMs, int idleMs);
  // 0 for no deadline.
  void setDeadlines(int feedMs, int buildMs);
  void setMaxBuildBytes(qint64 bytes) { maxBuildBytes_ = bytes; }
  qint64 maxBuildBytes() const { return maxBuildBytes_; }

  // A path or an http(s) address; a running build is abandoned first.
  void start(const QString& listLocation);
  void cancel();
  bool running() const { return running_; }

  std::shared_ptr<const DirectoryDocument> directory() const { return directory_; }
  // The directory as a document (UTF-8); empty without a directory.
  QByteArray document() const;
  QStringList failures() const { return failures_; }
  // One line per feed of the list, in list order, after a build that fetched the
  // feeds (also when every one failed): "<newspaper> / <section>", a TAB, then "ok",
  // a TAB and the number of items read, or "failed", a TAB and the reason.
  QStringList report() const { return report_; }
  QString error() const { return error_; }
  int feedCount() const { return static_cast<int>(feeds_.size()); }
  int readCount() const { return readCount_; }

  // The texts shown during a build.
  static QString progressText(int done, int total);  // "12/40 kaynak alındı"

 signals:
  void progress(int done, int total);
  void finished(bool ok);

 private:
  struct Fetched;
  void startList(const QString& location, quint64 run);
  void listArrived(const QByteArray& body, const QUrl& base, quint64 run);
  void fail(const QString& message);
  void pump();
  QString refusal(const FeedSource& feed) const;
  void readLocalFeed(size_t feed);
  void feedDone(int slot, int state);
  void feedFailed(size_t feed, const QString& why);
  void feedArrived(size_t feed, const QByteArray& body, const QString& contentType);
  void feedRead(size_t feed, FeedContent content);
  void buildDeadlinePassed();
  void finishWhenRead();
  void buildDirectory();
  void stopAll();

  QNetworkAccessManager* manager_;
  int parallel_ = kDefaultParallel;
  int maxItems_ = kDefaultMaxItems;
  int connectTimeoutMs_ = 15'000;
  int idleTimeoutMs_ = 30'000;
  int feedDeadlineMs_ = kDefaultFeedDeadlineMs;
  int buildDeadlineMs_ = kDefaultBuildDeadlineMs;
  qint64 maxBuildBytes_ = kMaxBuildBytes;

  quint64 run_ = 0;  // grows with every start and cancel: late events of an old run are dropped
  bool running_ = false;
  FeedList list_;
  std::vector<const FeedSource*> feeds_;
  std::vector<Fetched> fetched_;
  size_t next_ = 0;  // next feed to fetch
  int done_ = 0;     // feeds arrived or failed
  int read_ = 0;     // feeds read (or failed)
  bool listLocal_ = false;      // the list came from a file: file: feeds are read from disk
  bool listFromWeb_ = false;    // the list came from a public address: no local-network feeds
  qint64 budgetLeft_ = 0;       // bytes the build may still download, reservations taken off
  std::vector<qint64> slotReserve_;  // what each slot's fetch has reserved of the budget
  std::vector<FeedContent> contents_;
  QTimer* buildTimer_ = nullptr;
  std::shared_ptr<std::atomic_bool> stop_;  // tells this run's reading on the worker to stop
  QThreadPool* pool_ = nullptr;             // one thread: reads feeds and writes the document
  std::vector<transfer::TransferChannel*> channels_;  // one per slot, owned as children
  std::vector<int> slotFeed_;                         // the feed each slot fetches, -1 idle
  transfer::TransferChannel* listChannel_ = nullptr;

  std::shared_ptr<const DirectoryDocument> directory_;
  QStringList failures_;
  QStringList report_;
  QString error_;
  int readCount_ = 0;
};

}  // namespace turnavi::directory
