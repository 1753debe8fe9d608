#include "directory/feed_list_source.h"

namespace turnavi::directory {

const QString FeedListSource::kFailedFeedsText = QStringLiteral("Alınamayan kaynaklar:");

FeedListSource::FeedListSource(QNetworkAccessManager* manager, const QString& listLocation, QObject* parent)
    : DirectorySource(parent), listLocation_(listLocation), loader_(manager) {
  connect(&loader_, &FeedDirectoryLoader::progress, this,
          [this](int done, int total) { emit progress(FeedDirectoryLoader::progressText(done, total)); });
  connect(&loader_, &FeedDirectoryLoader::finished, this, &FeedListSource::onFinished);
}

void FeedListSource::start() { loader_.start(listLocation_); }

void FeedListSource::cancel() { loader_.cancel(); }

void FeedListSource::onFinished(bool ok) {
  const QStringList failures = loader_.failures();
  const QString details = failures.isEmpty() ? QString() : kFailedFeedsText + u'\n' + failures.join(u'\n');
  if (!ok) {
    emit failed(loader_.error(), details);
    return;
  }
  emit progress(kPreparingText);
  emit preparing();
  const std::shared_ptr<const DirectoryDocument> directory = loader_.directory();
  if (!directory || !directory->isDirectory()) {
    emit failed(kNotADirectoryText, details);
    return;
  }
  const QString notice = failures.isEmpty()
                             ? QString()
                             : QStringLiteral("%1 kaynaktan %2 tanesi alınamadı; ağaç alınanlardan kuruldu.")
                                   .arg(loader_.feedCount())
                                   .arg(failures.size());
  emit finished(directory, notice, details);
}

}  // namespace turnavi::directory
