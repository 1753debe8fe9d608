#include "directory/cgazeteler.h"

#include "transfer/body_decoding.h"
#include "transfer/transfer_texts.h"

namespace turnavi::directory {

QString CGazeteler::HttpStatusFailureText(int httpStatus) { return transfer::HttpStatusReason(httpStatus); }

CGazeteler::CGazeteler(const QString& url, QObject* parent) : DirectorySource(parent), url_(url) {
  reader_.setMaxThreadCount(1);
  reader_.setObjectName(QStringLiteral("GazetelerRead"));
}

CGazeteler::~CGazeteler() {
  // A reading under way posts back to this object: let it end first. What it posted
  // goes with the object.
  reader_.clear();
  reader_.waitForDone();
}

void CGazeteler::SetNetObject(transfer::TransferChannel* obj) {
  channel_ = obj;
  transfer::RegisterNetObject(this, Name, obj);
  if (obj != nullptr) obj->SetMaxBodyBytes(kMaxDocumentBytes);
}

void CGazeteler::GetPage(const QString& url) {
  ++run_;
  if (channel_) channel_->Execute(url, QStringLiteral("GET"));
}

void CGazeteler::Cancel() {
  ++run_;
  if (channel_) channel_->Cancel();
}

void CGazeteler::StateChanged(int state) { emit progress(transfer::TransferStateText(state)); }

void CGazeteler::DataReady(const QString& /*data*/) {
  if (!channel_) return;
  // An error page is a completed transfer, not a directory.
  const QString failure = HttpStatusFailureText(channel_->HttpStatus());
  if (!failure.isEmpty()) {
    emit failed(failure, QString());
    return;
  }
  emit progress(kPreparingText);
  emit preparing();
  // The body as it came is read (decoded by its charset as the channel decodes it):
  // a UTF-8 body goes to the parser without a detour through UTF-16.
  read(run_, channel_->RawBody(), channel_->ContentType());
}

void CGazeteler::read(quint64 run, const QByteArray& body, const QString& contentType) {
  if (readOnCallingThread_) {
    auto directory = DirectoryDocument::fromUtf8(transfer::DecodeBodyToUtf8(body, contentType));
    // Reported from the event loop, as the worker's result would be.
    QMetaObject::invokeMethod(
        this, [this, run, directory] { readDone(run, directory); }, Qt::QueuedConnection);
    return;
  }
  reader_.start([this, run, body, contentType] {
    std::shared_ptr<const DirectoryDocument> directory =
        DirectoryDocument::fromUtf8(transfer::DecodeBodyToUtf8(body, contentType));
    QMetaObject::invokeMethod(
        this, [this, run, directory = std::move(directory)] { readDone(run, directory); }, Qt::QueuedConnection);
  });
}

void CGazeteler::readDone(quint64 run, std::shared_ptr<const DirectoryDocument> directory) {
  if (run != run_) return;  // cancelled, or asked again meanwhile
  if (!directory->isDirectory()) {
    emit failed(kNotADirectoryText, QString());
    return;
  }
  emit finished(std::move(directory), QString(), QString());
}

void CGazeteler::Error(int responseCode, const QString& /*responseInfo*/) {
  emit failed(transfer::TransferFailureReason(responseCode), QString());
}

}  // namespace turnavi::directory
