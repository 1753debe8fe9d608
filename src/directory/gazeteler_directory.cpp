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
  std::shared_ptr<const DirectoryDocument> document;
  std::unique_ptr<DirectoryTree> tree;
};

GazetelerDirectory::GazetelerDirectory(SettingsStore& store, QObject* parent) : QObject(parent), store_(store) {}

GazetelerDirectory::~GazetelerDirectory() {
  // The worker only touches its own job, the sweeper only its tree; let both finish
  // before the model goes.
  for (QThread* t : {worker_, sweeper_}) {
    if (t == nullptr) continue;
    t->disconnect(this);
    t->wait();
    delete t;
  }
}

void GazetelerDirectory::retire(std::unique_ptr<DirectoryTree> tree) {
  if (!tree) return;
  if (sweeper_ != nullptr) {  // the previous one is still at work (rare): wait for it
    sweeper_->disconnect(this);
    sweeper_->wait();
    delete sweeper_;
  }
  auto doomed = std::make_shared<std::unique_ptr<DirectoryTree>>(std::move(tree));
  sweeper_ = QThread::create([doomed] { doomed->reset(); });
  connect(sweeper_, &QThread::finished, this, [this] {
    QThread* done = sweeper_;
    sweeper_ = nullptr;
    done->wait();  // finished() comes just before the thread has quite ended
    delete done;
  });
  sweeper_->start();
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

bool GazetelerDirectory::startBuild(std::shared_ptr<BuildJob> job) {
  if (worker_ != nullptr) return false;
  job->favorites = readFavoriteLists(store_);
  worker_ = QThread::create([job] {
    job->document = job->fromBody
                        ? DirectoryDocument::fromUtf8(transfer::DecodeBodyToUtf8(job->body, job->contentType))
                        : DirectoryDocument::fromText(job->page);
    job->page.clear();
    job->body.clear();
    if (job->document->isDirectory()) job->tree = directory::BuildGazetelerTree(*job->document, job->favorites);
  });
  connect(worker_, &QThread::finished, this, [this, job] {
    worker_->deleteLater();
    worker_ = nullptr;
    if (!job->tree) {
      emit refused();
      return;
    }
    document_ = job->document;
    retire(model_.setTree(std::move(job->tree)));
    emit built();
  });
  worker_->start();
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
