// HTMLProvider and KavrelHTTP: page fetchers on a channel of their own.
#include "transfer/html_provider.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "transfer/body_decoding.h"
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
  waiting_ = true;
  HTMLDone = false;
  if (!StartFetch(sURL)) {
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
  emit HTMLReady(html);
  if (cacheFetch_) {
    cacheFetch_ = false;
    if (!html.isEmpty()) {
      QFile file(cachePath_);
      // A failed write is not reported: the page is still answered.
      if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        file.write(html.toUtf8());
        file.write("\r\n");
      }
    }
    FinishCache(html);
  }
}

void HTMLProvider::FinishCache(const QString& text) {
  Executing = false;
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
  const QString folder = CacheFolder();
  const QString path = folder + Url2FileName(url);
  auto answerLater = [this](const QString& text) {
    QMetaObject::invokeMethod(this, [this, text] { FinishCache(text); }, Qt::QueuedConnection);
  };

  // Url2FileName turns every "/" into "-", so the name cannot leave the folder.
  if (!QFileInfo(folder).isDir()) {
    answerLater(QString());
    return;
  }

  QFile file(path);
  if (file.exists()) {
    if (!file.open(QIODevice::ReadOnly)) {
      answerLater(QString());
      return;
    }
    // Pages in the cache were written as UTF-8; older copies may be Turkish code page.
    answerLater(DecodeBody(file.readAll(), QString()));
    return;
  }
  cacheFetch_ = true;
  cachePath_ = path;
  GETHTML(url);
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
