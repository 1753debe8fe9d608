// The directory from the server's directory document: fetched on its channel (InetPool
// element 0, bound under "objGazeteler"), then read into the in-memory directory off
// the UI thread, so that a document of tens of megabytes leaves the window painting.
//
//   progress(text)          every state change of the transfer: the state's text,
//                           then kPreparingText once the document has arrived
//   preparing()             right after that text
//   finished(directory)     the document was read
//   failed(reason)          the transfer failed (TransferFailureReason(code)), the
//                           server answered with an HTTP status of 400 or more
//                           (HttpStatusFailureText), or the body is not a directory
//                           document (kNotADirectoryText)
//
// Cancel() abandons the transfer, or the reading of what arrived; nothing more of it
// is reported.
#pragma once

#include <QPointer>
#include <QString>
#include <QThreadPool>

#include "directory/directory_source.h"
#include "transfer/http_interface.h"
#include "transfer/transfer_channel.h"

namespace turnavi::directory {

class CGazeteler : public DirectorySource, public transfer::HTTPInterface {
  Q_OBJECT

 public:
  // The failure message for a response with an HTTP status of 400 or more; the
  // empty text for a status below 400 (not a failure).
  static QString HttpStatusFailureText(int httpStatus);
  // The largest directory accepted: well above any real one, so that a big
  // directory is not refused by the channel's general body limit.
  static constexpr qint64 kMaxDocumentBytes = 256LL * 1024 * 1024;

  // url: the directory document's address, asked for by start().
  explicit CGazeteler(const QString& url = QString(), QObject* parent = nullptr);
  ~CGazeteler() override;

  // Client name in ClientRegistry.
  QString Name = transfer::kDirectoryClientName;

  void SetNetObject(transfer::TransferChannel* obj) override;
  // Asks the channel for url with "GET"; returns at once.
  void GetPage(const QString& url);
  void Cancel();

  void start() override { GetPage(url_); }
  void cancel() override { Cancel(); }

  // Reads the arrived document on the calling thread instead of a worker: for a
  // command with no window to keep painting, whose heap is prepared for the build.
  void setReadOnCallingThread(bool on) { readOnCallingThread_ = on; }

  void StateChanged(int state) override;
  void DataReady(const QString& data) override;
  void Error(int responseCode, const QString& responseInfo) override;

  transfer::TransferChannel* channel() const { return channel_; }

 private:
  void read(quint64 run, const QByteArray& body, const QString& contentType);
  void readDone(quint64 run, std::shared_ptr<const DirectoryDocument> directory);

  QString url_;
  QPointer<transfer::TransferChannel> channel_;
  quint64 run_ = 0;  // grows with every request and cancel: a late reading is dropped
  bool readOnCallingThread_ = false;
  QThreadPool reader_;  // one thread; waited for by the destructor
};

}  // namespace turnavi::directory
