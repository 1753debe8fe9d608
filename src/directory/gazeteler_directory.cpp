#include "directory/gazeteler_directory.h"

#include <QThread>

#include "directory/directory_build.h"
#include "directory/favorites.h"

namespace turnavi::directory {

namespace {

// What the worker hands back to the UI thread.
struct BuildJob {
  QString page;
  FavoriteLists favorites;
  std::shared_ptr<const DirectoryDocument> document;
  std::unique_ptr<DirectoryTree> tree;
};

}  // namespace

GazetelerDirectory::GazetelerDirectory(SettingsStore& store, QObject* parent) : QObject(parent), store_(store) {}

GazetelerDirectory::~GazetelerDirectory() {
  if (worker_ != nullptr) {
    // The worker only touches its own job; let it finish before the model goes.
    worker_->disconnect(this);
    worker_->wait();
    delete worker_;
  }
}

bool GazetelerDirectory::BuildGazetelerTree(const QString& page) {
  if (worker_ != nullptr) return false;
  auto job = std::make_shared<BuildJob>();
  job->page = page;
  job->favorites = readFavoriteLists(store_);
  worker_ = QThread::create([job] {
    job->document = DirectoryDocument::fromText(job->page);
    job->page.clear();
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
    model_.setTree(std::move(job->tree));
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
