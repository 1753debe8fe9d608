#include "directory/feed_loader.h"

#include <QFile>
#include <QFileInfo>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>

#include "core/text_files.h"
#include "directory/cgazeteler.h"
#include "directory/feed_directory.h"
#include "directory/feed_reader.h"
#include "transfer/transfer_channel.h"
#include "transfer/transfer_texts.h"
#include "transfer/web_address.h"

namespace turnavi::directory {

struct FeedDirectoryLoader::Fetched {
  bool arrived = false;
  QString error;  // transfer, HTTP or reading failure
};

namespace {

bool isAddress(const QString& location) {
  return location.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
         location.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

// "<newspaper> / <section>" of every feed, in feedsOf order.
QStringList feedLabels(const FeedList& list) {
  QStringList out;
  for (const FeedGroup& g : list.groups)
    for (const FeedNewspaper& n : g.newspapers)
      for (const FeedSource& f : n.feeds) out << n.caption + QStringLiteral(" / ") + f.caption;
  return out;
}

// A file of the list's own disk, at most `limit` bytes: only a regular file, opened
// without blocking, so that a device or a pipe named in a list is never read without
// end. Empty `error` when read.
QByteArray readRegularFile(const QString& path, qint64 limit, QString& error) {
  FileReadProblem problem = FileReadProblem::None;
  QByteArray body = ReadRegularFile(path, limit, &problem);
  switch (problem) {
    case FileReadProblem::None: break;
    case FileReadProblem::Missing: error = QStringLiteral("dosya yok"); break;
    case FileReadProblem::NotRegular: error = QStringLiteral("sıradan bir dosya değil"); break;
    case FileReadProblem::TooLarge: error = transfer::TransferFailureReason(transfer::ErrorBodyTooLarge); break;
    case FileReadProblem::Unreadable: error = QStringLiteral("okunamadı"); break;
  }
  return body;
}

}  // namespace

QString FeedDirectoryLoader::budgetSpentText() {
  return QStringLiteral("Bu derleme için ayrılan indirme sınırı doldu.");
}

QString FeedDirectoryLoader::localAddressText() {
  return QStringLiteral("Web'den alınan bir kaynak listesi bu bilgisayarın ya da yerel ağın adreslerini gösteremez.");
}

FeedDirectoryLoader::FeedDirectoryLoader(QNetworkAccessManager* manager, QObject* parent)
    : QObject(parent), manager_(manager), buildTimer_(new QTimer(this)), pool_(new QThreadPool(this)) {
  pool_->setMaxThreadCount(1);
  buildTimer_->setSingleShot(true);
  connect(buildTimer_, &QTimer::timeout, this, &FeedDirectoryLoader::buildDeadlinePassed);
}

FeedDirectoryLoader::~FeedDirectoryLoader() {
  stopAll();
  // The reading stops at its next item; nothing it posts back outlives this object.
  pool_->waitForDone();
}

void FeedDirectoryLoader::setTimeouts(int connectMs, int idleMs) {
  connectTimeoutMs_ = connectMs;
  idleTimeoutMs_ = idleMs;
}

void FeedDirectoryLoader::setDeadlines(int feedMs, int buildMs) {
  feedDeadlineMs_ = feedMs;
  buildDeadlineMs_ = buildMs;
}

QString FeedDirectoryLoader::progressText(int done, int total) {
  return QStringLiteral("%1/%2 kaynak alındı").arg(done).arg(total);
}

void FeedDirectoryLoader::stopAll() {
  ++run_;
  running_ = false;
  if (stop_) stop_->store(true);
  pool_->clear();  // reading not yet begun is dropped; what runs stops at its next item
  buildTimer_->stop();
  for (transfer::TransferChannel* c : channels_) {
    c->Cancel();
    c->deleteLater();
  }
  channels_.clear();
  slotFeed_.clear();
  slotReserve_.clear();
  if (listChannel_ != nullptr) {
    listChannel_->Cancel();
    listChannel_->deleteLater();
    listChannel_ = nullptr;
  }
}

void FeedDirectoryLoader::cancel() { stopAll(); }

QByteArray FeedDirectoryLoader::document() const { return directory_ ? writeFeedDirectory(*directory_) : QByteArray(); }

void FeedDirectoryLoader::start(const QString& listLocation) {
  stopAll();
  running_ = true;
  stop_ = std::make_shared<std::atomic_bool>(false);
  list_ = FeedList();
  feeds_.clear();
  fetched_.clear();
  contents_.clear();
  next_ = 0;
  done_ = 0;
  read_ = 0;
  listLocal_ = false;
  listFromWeb_ = false;
  budgetLeft_ = maxBuildBytes_;
  directory_.reset();
  failures_.clear();
  report_.clear();
  error_.clear();
  readCount_ = 0;
  const quint64 run = run_;
  // Even a list read from disk reports later, never from inside start().
  QTimer::singleShot(0, this, [this, listLocation, run] { startList(listLocation, run); });
}

void FeedDirectoryLoader::startList(const QString& location, quint64 run) {
  if (run != run_) return;
  if (!isAddress(location)) {
    QString why;
    const QByteArray body = readRegularFile(location, kMaxFeedBytes, why);
    if (!why.isEmpty()) {
      fail(QStringLiteral("Kaynak listesi okunamadı: %1 (%2)").arg(location, why));
      return;
    }
    listLocal_ = true;
    listArrived(body, QUrl::fromLocalFile(QFileInfo(location).absoluteFilePath()), run);
    return;
  }
  listFromWeb_ = !transfer::IsLocalNetworkHost(QUrl(location).host());
  listChannel_ = new transfer::TransferChannel(0, manager_, this);
  listChannel_->SetConnectTimeoutMs(connectTimeoutMs_);
  listChannel_->SetIdleTimeoutMs(idleTimeoutMs_);
  listChannel_->SetTotalTimeoutMs(feedDeadlineMs_);
  listChannel_->SetMaxBodyBytes(kMaxFeedBytes);
  connect(listChannel_, &transfer::TransferChannel::StateChanged, this, [this, location, run](int, int state) {
    if (run != run_ || listChannel_ == nullptr) return;
    if (state != 11 && state != 12) return;
    transfer::TransferChannel* c = listChannel_;
    listChannel_ = nullptr;
    c->deleteLater();
    QString why = state == 11 ? transfer::TransferFailureReason(c->ResponseCode())
                              : CGazeteler::HttpStatusFailureText(c->HttpStatus());
    if (!why.isEmpty()) {
      fail(QStringLiteral("Kaynak listesi alınamadı: %1 (%2)").arg(location, why));
      return;
    }
    listArrived(c->RawBody(), QUrl(location), run);
  });
  listChannel_->Execute(location);
}

void FeedDirectoryLoader::listArrived(const QByteArray& body, const QUrl& base, quint64 run) {
  if (run != run_) return;
  list_ = readFeedList(body, base);
  if (!list_.error.isEmpty()) {
    fail(QStringLiteral("Kaynak listesi okunamadı: %1").arg(list_.error));
    return;
  }
  feeds_ = feedsOf(list_);
  if (feeds_.empty()) {
    fail(QStringLiteral("Kaynak listesinde hiç kaynak yok."));
    return;
  }
  fetched_.assign(feeds_.size(), Fetched());
  contents_.assign(feeds_.size(), FeedContent());
  const int slotCount = std::min<int>(parallel_, static_cast<int>(feeds_.size()));
  for (int slot = 0; slot < slotCount; ++slot) {
    auto* c = new transfer::TransferChannel(slot, manager_, this);
    c->SetConnectTimeoutMs(connectTimeoutMs_);
    c->SetIdleTimeoutMs(idleTimeoutMs_);
    c->SetTotalTimeoutMs(feedDeadlineMs_);
    connect(c, &transfer::TransferChannel::StateChanged, this, [this, run](int index, int state) {
      if (run != run_ || (state != 11 && state != 12)) return;
      feedDone(index, state);
    });
    channels_.push_back(c);
    slotFeed_.push_back(-1);
    slotReserve_.push_back(0);
  }
  if (buildDeadlineMs_ > 0) buildTimer_->start(buildDeadlineMs_);
  emit progress(0, feedCount());
  if (run == run_) pump();
}

QString FeedDirectoryLoader::refusal(const FeedSource& feed) const {
  const QString scheme = feed.url.scheme().toLower();
  if (scheme == QLatin1String("file")) {
    return listLocal_ ? QString() : transfer::TransferFailureReason(transfer::ErrorUnrecognizedScheme);
  }
  if (listFromWeb_ && transfer::IsLocalNetworkHost(feed.url.host())) return localAddressText();
  return QString();
}

void FeedDirectoryLoader::pump() {
  const quint64 run = run_;
  for (size_t slot = 0; slot < channels_.size() && next_ < feeds_.size() && run == run_; ++slot) {
    if (slotFeed_[slot] >= 0) continue;
    const size_t feed = next_;
    const FeedSource& source = *feeds_[feed];
    if (const QString why = refusal(source); !why.isEmpty()) {
      ++next_;
      feedFailed(feed, why);
      --slot;  // the slot is still free
      continue;
    }
    if (source.url.isLocalFile()) {
      ++next_;
      readLocalFeed(feed);
      --slot;
      continue;
    }
    // Each fetch reserves what it may download of the build's allowance; what it did
    // not use comes back when it ends.
    const qint64 reserve = std::min(kMaxFeedBytes, budgetLeft_);
    if (reserve <= 0) {
      const bool fetching = std::any_of(slotFeed_.begin(), slotFeed_.end(), [](int f) { return f >= 0; });
      if (fetching) return;  // a running fetch may give some back
      ++next_;
      feedFailed(feed, budgetSpentText());
      --slot;
      continue;
    }
    ++next_;
    budgetLeft_ -= reserve;
    slotReserve_[slot] = reserve;
    slotFeed_[slot] = static_cast<int>(feed);
    channels_[slot]->SetMaxBodyBytes(reserve);
    channels_[slot]->Execute(source.url.toString());
  }
}

void FeedDirectoryLoader::readLocalFeed(size_t feed) {
  QString why;
  const QByteArray body = readRegularFile(feeds_[feed]->url.toLocalFile(), std::min(kMaxFeedBytes, budgetLeft_), why);
  if (!why.isEmpty()) {
    feedFailed(feed, why == transfer::TransferFailureReason(transfer::ErrorBodyTooLarge) && budgetLeft_ < kMaxFeedBytes
                         ? budgetSpentText()
                         : why);
    return;
  }
  budgetLeft_ -= body.size();
  feedArrived(feed, body, QString());
}

void FeedDirectoryLoader::feedDone(int slot, int state) {
  if (slot < 0 || static_cast<size_t>(slot) >= channels_.size() || slotFeed_[slot] < 0) return;
  transfer::TransferChannel* c = channels_[slot];
  const auto feed = static_cast<size_t>(slotFeed_[slot]);
  slotFeed_[slot] = -1;
  const qint64 reserved = slotReserve_[slot];
  budgetLeft_ += reserved;
  slotReserve_[slot] = 0;
  const quint64 run = run_;
  if (state == 11 && c->ResponseCode() == transfer::ErrorBodyTooLarge && reserved < kMaxFeedBytes) {
    feedFailed(feed, budgetSpentText());  // the build's allowance was the smaller bound
  } else if (state == 11) {
    feedFailed(feed, transfer::TransferFailureReason(c->ResponseCode()));
  } else if (const QString bad = CGazeteler::HttpStatusFailureText(c->HttpStatus()); !bad.isEmpty()) {
    feedFailed(feed, bad);
  } else {
    const QByteArray body = c->RawBody();
    budgetLeft_ -= body.size();
    feedArrived(feed, body, c->ContentType());
  }
  if (run != run_ || next_ >= feeds_.size()) return;  // cancelled, started again, or nothing left to fetch
  // The next fetch starts on the next turn: not from inside this channel's event.
  QTimer::singleShot(0, this, [this, run] {
    if (run == run_) pump();
  });
}

void FeedDirectoryLoader::feedFailed(size_t feed, const QString& why) {
  Fetched& f = fetched_[feed];
  if (f.arrived) return;
  f.arrived = true;
  f.error = why;
  ++done_;
  ++read_;
  const quint64 run = run_;
  emit progress(done_, feedCount());
  if (run == run_) finishWhenRead();
}

void FeedDirectoryLoader::feedArrived(size_t feed, const QByteArray& body, const QString& contentType) {
  Fetched& f = fetched_[feed];
  if (f.arrived) return;
  f.arrived = true;
  ++done_;
  const quint64 run = run_;
  const std::shared_ptr<std::atomic_bool> stop = stop_;
  const QUrl url = feeds_[feed]->url;
  const int maxItems = maxItems_;
  // Read on the worker at once, so that only the feeds not yet read hold their bodies.
  pool_->start([this, run, stop, feed, body, contentType, url, maxItems] {
    FeedContent content = readFeed(body, contentType, url, maxItems, stop.get());
    if (stop->load()) return;
    QMetaObject::invokeMethod(
        this, [this, run, feed, content = std::move(content)]() mutable {
          if (run == run_) feedRead(feed, std::move(content));
        },
        Qt::QueuedConnection);
  });
  emit progress(done_, feedCount());
}

void FeedDirectoryLoader::feedRead(size_t feed, FeedContent content) {
  if (!content.ok) fetched_[feed].error = content.error;
  contents_[feed] = std::move(content);
  ++read_;
  finishWhenRead();
}

void FeedDirectoryLoader::buildDeadlinePassed() {
  const quint64 run = run_;
  for (transfer::TransferChannel* c : channels_) c->Cancel();
  for (int& feed : slotFeed_) feed = -1;
  next_ = feeds_.size();
  const QString why = transfer::TransferFailureReason(transfer::ErrorTimeout);
  for (size_t i = 0; i < feeds_.size() && run == run_; ++i)
    if (!fetched_[i].arrived) feedFailed(i, why);
}

void FeedDirectoryLoader::finishWhenRead() {
  if (read_ == feedCount() && done_ == feedCount()) buildDirectory();
}

void FeedDirectoryLoader::buildDirectory() {
  buildTimer_->stop();
  for (transfer::TransferChannel* c : channels_) c->deleteLater();
  channels_.clear();
  slotFeed_.clear();
  slotReserve_.clear();

  QStringList failures;
  QStringList report;
  int read = 0;
  const QStringList labels = feedLabels(list_);
  for (size_t i = 0; i < feeds_.size(); ++i) {
    const QString& label = labels[static_cast<qsizetype>(i)];
    const QString& error = fetched_[i].error;
    if (error.isEmpty()) {
      ++read;
      report << label + QStringLiteral("\tok\t") + QString::number(contents_[i].items.size());
    } else {
      failures << label + QStringLiteral(": ") + error;
      report << label + QStringLiteral("\tfailed\t") + error;
    }
  }
  const quint64 run = run_;
  auto finish = [this, run, failures, report, read](std::shared_ptr<const DirectoryDocument> directory) {
    if (run != run_) return;
    running_ = false;
    buildTimer_->stop();
    failures_ = failures;
    report_ = report;
    readCount_ = read;
    if (read == 0) {
      error_ = QStringLiteral("Hiçbir kaynak alınamadı.");
      emit finished(false);
      return;
    }
    directory_ = std::move(directory);
    emit finished(true);
  };
  if (read == 0) {
    QTimer::singleShot(0, this, [finish] { finish(nullptr); });
    return;
  }
  auto list = std::make_shared<FeedList>(list_);
  auto contents = std::make_shared<std::vector<FeedContent>>(std::move(contents_));
  contents_.clear();
  const std::shared_ptr<std::atomic_bool> stop = stop_;
  pool_->start([this, list, contents, stop, finish] {
    std::shared_ptr<const DirectoryDocument> directory = feedDirectory(*list, *contents);
    if (stop->load()) return;
    QMetaObject::invokeMethod(
        this, [finish, directory = std::move(directory)]() mutable { finish(std::move(directory)); },
        Qt::QueuedConnection);
  });
}

void FeedDirectoryLoader::fail(const QString& message) {
  stopAll();
  error_ = message;
  emit finished(false);
}

}  // namespace turnavi::directory
