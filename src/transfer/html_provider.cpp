// HTMLProvider and KavrelHTTP: page fetchers on a channel of their own.
#include "transfer/html_provider.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "core/text_files.h"
#include "transfer/transfer_texts.h"

namespace turnavi::transfer {

PageFetcher::PageFetcher(QObject* parent) : QObject(parent) {}

void PageFetcher::SetInternet(TransferChannel* channel) {
  if (internet_ != nullptr) internet_->disconnect(this);
  internet_ = channel;
  if (channel != nullptr) connect(channel, &TransferChannel::StateChanged, this, &PageFetcher::OnState);
}

bool PageFetcher::StartFetch(const QString& url) {
  if (internet_ == nullptr) {
    HTMLState = QStringLiteral("ERROR");
    return false;
  }
  internet_->Execute(url, QStringLiteral("GET"));
  return true;
}

void PageFetcher::OnState(int /*index*/, int state) {
  if (state == StateError) {
    HTMLState = QStringLiteral("ERROR");
    HTMLDone = true;
    emit Finished();
  } else if (state == StateResponseCompleted) {
    HTML = internet_->Body();
    HTMLState = QStringLiteral("OK");
    HTMLDone = true;
    emit Finished();
  }
}

HTMLProvider::HTMLProvider(QObject* parent) : PageFetcher(parent) {
  connect(this, &PageFetcher::Finished, this, &HTMLProvider::OnFetchFinished);
}

void HTMLProvider::GETHTML(const QString& sURL) {
  if (cacheFetching_) {
    // The caller's own fetch replaces the cache request's on the channel: that
    // request gets no page, and nothing is stored for it.
    cacheFetching_ = false;
    cachePath_.clear();
    waiting_ = false;
    cacheRequests_.removeFirst();
    QMetaObject::invokeMethod(
        this,
        [this] {
          Executing = cacheFetching_ || !cacheRequests_.isEmpty();
          emit CacheReady(QString());
        },
        Qt::QueuedConnection);
  }
  StartGet(sURL);
}

void HTMLProvider::StartGet(const QString& url) {
  waiting_ = true;
  HTMLDone = false;
  if (!StartFetch(url)) {
    // No channel: the fetch ends at once as a failure, reported from the event loop.
    QMetaObject::invokeMethod(
        this,
        [this] {
          HTMLDone = true;
          emit Finished();
        },
        Qt::QueuedConnection);
  }
}

void HTMLProvider::OnFetchFinished() {
  if (!waiting_) return;
  waiting_ = false;
  if (HTMLState != QLatin1String("OK")) HTML.clear();
  const QString html = HTML;
  // Which cache request this page answers is settled before anyone hears of it, so
  // a handler that starts another fetch cannot redirect the page.
  const bool forCache = cacheFetching_;
  const QString path = cachePath_;
  cacheFetching_ = false;
  cachePath_.clear();
  emit HTMLReady(html);
  if (forCache) {
    if (!html.isEmpty()) {
      QFile file(path);
      // A failed write is not reported: the page is still answered.
      if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        file.write(html.toUtf8());
        file.write("\r\n");
      }
    }
    AnswerCacheRequest(html);
  }
  ServeCacheRequests();
}

void HTMLProvider::AnswerCacheRequest(const QString& text) {
  if (!cacheRequests_.isEmpty()) cacheRequests_.removeFirst();
  Executing = cacheFetching_ || !cacheRequests_.isEmpty();
  emit CacheReady(text);
}

QString HTMLProvider::Url2FileName(const QString& url) {
  QString name = url.toLower();
  name.remove(QStringLiteral("http://"));
  name.replace(QLatin1Char('/'), QLatin1Char('-'));
  name.replace(QLatin1Char('?'), QLatin1Char('-'));
  name.replace(QLatin1Char('='), QLatin1Char('-'));
  return name + QStringLiteral(".htm");
}

QString HTMLProvider::CacheFolder() const {
  QString folder = cacheFolder_;
  if (folder.isEmpty()) {
    folder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation) +
             QStringLiteral("/cache");
  }
  if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
  return folder;
}

void HTMLProvider::GetUrlFromCache(const QString& url) {
  Executing = true;
  cacheRequests_.append(url);
  // The first waiting request starts the serving from the event loop; later ones
  // are served when those before them are answered.
  if (cacheRequests_.size() == 1) {
    QMetaObject::invokeMethod(this, &HTMLProvider::ServeCacheRequests, Qt::QueuedConnection);
  }
}

void HTMLProvider::ServeCacheRequests() {
  // A fetch of the caller's own, or of the front request, is still running.
  while (!cacheRequests_.isEmpty() && !waiting_ && !cacheFetching_) {
    const QString url = cacheRequests_.first();
    const QString folder = CacheFolder();
    // Url2FileName turns every "/" into "-", so the name cannot leave the folder.
    if (!QFileInfo(folder).isDir()) {
      AnswerCacheRequest(QString());
      continue;
    }
    const QString path = folder + Url2FileName(url);
    if (QFileInfo::exists(path)) {
      // The copy reads back as the text that was stored: the file is UTF-8 (older
      // copies may be Turkish code page), whatever charset the page itself declares.
      AnswerCacheRequest(ReadWholeFile(path));
      continue;
    }
    cacheFetching_ = true;
    cachePath_ = path;
    StartGet(url);
  }
}

KavrelHTTP::KavrelHTTP(QObject* parent) : PageFetcher(parent) {}

void KavrelHTTP::GETHTML(const QString& sURL) {
  if (!StartFetch(sURL)) {
    QMetaObject::invokeMethod(
        this,
        [this] {
          HTMLDone = true;
          emit Finished();
        },
        Qt::QueuedConnection);
  }
}

}  // namespace turnavi::transfer
