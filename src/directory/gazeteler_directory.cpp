#include "directory/gazeteler_directory.h"

#include <QThread>

#include "directory/directory_build.h"
#include "directory/favorites.h"
#include "transfer/body_decoding.h"

namespace turnavi::directory {

// What the worker is given and hands back to the UI thread.
struct GazetelerDirectory::BuildJob {
  bool fromBody = false;
  QString page;         // the text, or
  QByteArray body;      // the response body with
  QString contentType;  // its Content-Type
  FavoriteLists favorites;
  std::shared_ptr<const DirectoryDocument> document;  // given, or read from the text
  std::unique_ptr<DirectoryTree> tree;
};

GazetelerDirectory::GazetelerDirectory(SettingsStore& store, QObject* parent) : QObject(parent), store_(store) {}

GazetelerDirectory::~GazetelerDirectory() {
  // The worker touches only its own job and the trees handed to it: let what it is
  // doing finish before the model goes. What is still queued is dropped with its
  // context (a queued tree is freed here).
  if (thread_ != nullptr) {
    thread_->quit();
    thread_->wait();
    delete workerContext_;
    delete thread_;
  }
}

QObject* GazetelerDirectory::worker() {
  if (thread_ == nullptr) {
    thread_ = new QThread;
    thread_->setObjectName(QStringLiteral("GazetelerBuild"));
    workerContext_ = new QObject;
    workerContext_->moveToThread(thread_);
    thread_->start();
  }
  return workerContext_;
}

void GazetelerDirectory::waitForWorker() {
  if (thread_ == nullptr) return;
  QMetaObject::invokeMethod(workerContext_, [] {}, Qt::BlockingQueuedConnection);
}

void GazetelerDirectory::retire(std::unique_ptr<DirectoryTree> tree) {
  if (!tree) return;
  auto doomed = std::make_shared<std::unique_ptr<DirectoryTree>>(std::move(tree));
  QMetaObject::invokeMethod(worker(), [doomed] { doomed->reset(); }, Qt::QueuedConnection);
}

bool GazetelerDirectory::BuildGazetelerTree(const QString& page) {
  auto job = std::make_shared<BuildJob>();
  job->page = page;
  return startBuild(std::move(job));
}

bool GazetelerDirectory::BuildGazetelerTreeFromBody(const QByteArray& body, const QString& contentType) {
  auto job = std::make_shared<BuildJob>();
  job->fromBody = true;
  job->body = body;
  job->contentType = contentType;
  return startBuild(std::move(job));
}

bool GazetelerDirectory::BuildGazetelerTreeFrom(std::shared_ptr<const DirectoryDocument> directory) {
  auto job = std::make_shared<BuildJob>();
  job->document = std::move(directory);
  return startBuild(std::move(job));
}

bool GazetelerDirectory::startBuild(std::shared_ptr<BuildJob> job) {
  if (building_) return false;
  building_ = true;
  job->favorites = readFavoriteLists(store_);
  QMetaObject::invokeMethod(
      worker(),
      [this, job] {
        if (!job->document)
          job->document = job->fromBody
                              ? DirectoryDocument::fromUtf8(transfer::DecodeBodyToUtf8(job->body, job->contentType))
                              : DirectoryDocument::fromText(job->page);
        job->page.clear();
        job->body.clear();
        if (job->document->isDirectory()) job->tree = directory::BuildGazetelerTree(*job->document, job->favorites);
        // Back on the UI thread. This object outlives the worker's jobs (its
        // destructor waits for them), and what is queued for it goes with it.
        QMetaObject::invokeMethod(
            this,
            [this, job] {
              building_ = false;
              if (!job->tree) {
                // A refused text's document goes on the worker, as a tree would.
                auto doc = std::make_shared<std::shared_ptr<const DirectoryDocument>>(std::move(job->document));
                QMetaObject::invokeMethod(worker(), [doc] { doc->reset(); }, Qt::QueuedConnection);
                emit refused();
                return;
              }
              document_ = job->document;
              retire(model_.setTree(std::move(job->tree)));
              emit built();
            },
            Qt::QueuedConnection);
      },
      Qt::QueuedConnection);
  return true;
}

void GazetelerDirectory::GazeteAddToFavorite(const TreeNode* selected) {
  if (document_) directory::GazeteAddToFavorite(model_, *document_, store_, selected);
}

void GazetelerDirectory::RemoveFavoriteGazete(TreeNode* selected) {
  directory::RemoveFavoriteGazete(model_, store_, selected);
}

void GazetelerDirectory::YazarAddToFavorite(const TreeNode* selected) {
  if (document_) directory::YazarAddToFavorite(model_, *document_, store_, selected);
}

void GazetelerDirectory::FavoriYazarRemoveFavorite(TreeNode* selected) {
  if (document_) directory::FavoriYazarRemoveFavorite(model_, *document_, store_, selected);
}

}  // namespace turnavi::directory
