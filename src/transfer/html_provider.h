// Two small page fetchers that run a channel of their own, outside ClientRegistry:
// HTMLProvider (fetch and report the page, optionally through a disk cache) and
// KavrelHTTP (only start a fetch; the result lands in its members).
//
// Waiting is done with signals, not a spinning loop: GETHTML returns at once and
// HTMLReady(html) follows when the channel has finished; GetUrlFromCache answers
// through CacheReady(text), from the cache or after a fetch.
//
// The cache is the folder "cache/" in the user's cache location
// (QStandardPaths::CacheLocation); the classes do not create it. Without it every
// GetUrlFromCache answers with empty text and fetches nothing.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include "transfer/transfer_channel.h"

namespace turnavi::transfer {

// Shared part: the channel and the result members, updated from its state events.
class PageFetcher : public QObject {
  Q_OBJECT

 public:
  explicit PageFetcher(QObject* parent = nullptr);

  // The channel to fetch with, set by whoever creates the object; must outlive
  // this object or be destroyed with it.
  void SetInternet(TransferChannel* channel);
  TransferChannel* internet() const { return internet_; }

  bool HTMLDone = false;  // the current fetch has ended, well or not
  QString HTMLState;      // "OK" after a complete response, "ERROR" after a failure
  QString HTML;           // body of the last complete response

 signals:
  // The current fetch has ended (HTMLDone is true).
  void Finished();

 protected:
  // Starts a GET on the channel; false (and HTMLState "ERROR") without a channel.
  bool StartFetch(const QString& url);

 private:
  void OnState(int index, int state);

  QPointer<TransferChannel> internet_;
};

class HTMLProvider : public PageFetcher {
  Q_OBJECT

 public:
  explicit HTMLProvider(QObject* parent = nullptr);

  bool Executing = false;  // true while GetUrlFromCache runs

  // Fetches sURL; HTMLReady follows with the body, or empty text after a failure
  // (HTML is then emptied too).
  void GETHTML(const QString& sURL);

  // The cached copy of url, or a fetch that is stored in the cache when it gave a
  // non-empty page; CacheReady follows (never from inside this call). Requests made
  // while one is still being served wait their turn: they are answered one by one,
  // in the order they were made, and each fetched page is stored under its own
  // address. A GETHTML of the caller's own while a cache request's fetch runs
  // abandons that fetch (the channel carries one request): that request is answered
  // with empty text and nothing is stored for it.
  void GetUrlFromCache(const QString& url);

  // Cache file name of a URL: lower case; every "http://" removed; "/", "?" and
  // "=" become "-"; ".htm" appended.
  static QString Url2FileName(const QString& url);

  // The cache folder with a trailing "/": <cache location>/cache/ unless
  // SetCacheFolder chose another (tests).
  QString CacheFolder() const;
  void SetCacheFolder(const QString& folder) { cacheFolder_ = folder; }

 signals:
  void HTMLReady(const QString& html);
  void CacheReady(const QString& text);

 private:
  void StartGet(const QString& url);
  void OnFetchFinished();
  // Serves the waiting cache requests, from the front, until one needs a fetch.
  void ServeCacheRequests();
  // Drops the front cache request and answers it with text.
  void AnswerCacheRequest(const QString& text);

  bool waiting_ = false;        // a GETHTML is waiting for its page
  QStringList cacheRequests_;   // URLs of GetUrlFromCache calls not yet answered, oldest first
  bool cacheFetching_ = false;  // the running GETHTML fetches cacheRequests_.front()
  QString cachePath_;           // where that page goes
  QString cacheFolder_;
};

class KavrelHTTP : public PageFetcher {
  Q_OBJECT

 public:
  explicit KavrelHTTP(QObject* parent = nullptr);

  // Starts a fetch of sURL and returns; HTMLDone is not reset here, so a caller that
  // waits for the result resets it first (or waits for Finished).
  void GETHTML(const QString& sURL);
};

}  // namespace turnavi::transfer
