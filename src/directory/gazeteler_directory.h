// The newspapers directory of the running program: the loaded document
// (GazetelerDocument), the tree model the window shows, the stored favourites, and
// the rebuild after each download.
//
// A rebuild parses and builds on a worker thread, so that a document of tens of
// megabytes leaves the window painting (the download dialog shows "Bilgiler alındı
// kullanıma hazırlanıyor" meanwhile); the finished tree and document replace the old
// ones together, on the UI thread, in one model reset. The replaced tree is taken down
// on the same worker, after the rebuild: one thread for both keeps the memory of one
// build for the next instead of spreading builds over fresh allocator arenas. A text that is not a directory
// document (DirectoryDocument::isDirectory) replaces nothing: refused() follows
// instead of built(). While a rebuild runs, another request to rebuild is refused
// and changes nothing.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <memory>

#include "core/settings_store.h"
#include "directory/directory_document.h"
#include "directory/directory_model.h"

class QThread;

namespace turnavi::directory {

class GazetelerDirectory : public QObject {
  Q_OBJECT

 public:
  // The store holds the favourite lists; it must outlive this object.
  explicit GazetelerDirectory(SettingsStore& store, QObject* parent = nullptr);
  ~GazetelerDirectory() override;

  DirectoryTreeModel* model() { return &model_; }
  // The document of the last rebuild; null before the first one.
  std::shared_ptr<const DirectoryDocument> GazetelerDocument() const { return document_; }
  SettingsStore& store() { return store_; }

  // Starts rebuilding tree and document from the page text with the stored
  // favourites; built() or refused() follows. Returns false, changing nothing, while a rebuild
  // is already running.
  bool BuildGazetelerTree(const QString& page);
  // The same from a response body as it came (decoded on the worker by its charset,
  // as the channel decodes it): a UTF-8 body goes to the parser without a detour
  // through UTF-16.
  bool BuildGazetelerTreeFromBody(const QByteArray& body, const QString& contentType);
  // The same from a directory a source has read (directory_source.h): only the
  // tree is built on the worker.
  bool BuildGazetelerTreeFrom(std::shared_ptr<const DirectoryDocument> directory);
  bool building() const { return building_; }
  // Waits until the worker has done everything queued so far, the take-down of
  // replaced trees included (benchmarks time a rebuild without the one before's).
  void waitForWorker();

  // The pop-up commands on a node of model() (see favorites.h).
  void GazeteAddToFavorite(const TreeNode* selected);
  void RemoveFavoriteGazete(TreeNode* selected);
  void YazarAddToFavorite(const TreeNode* selected);
  void FavoriYazarRemoveFavorite(TreeNode* selected);

 signals:
  // The new tree is in the model and the new document in place.
  void built();
  // The text was not a directory document; tree and document are unchanged.
  void refused();

 private:
  struct BuildJob;
  bool startBuild(std::shared_ptr<BuildJob> job);
  // Takes the replaced tree down on the worker: tens of thousands of nodes.
  void retire(std::unique_ptr<DirectoryTree> tree);
  // The worker thread, started with the first rebuild, and an object living in it
  // that the rebuilds and take-downs are queued on, in order.
  QObject* worker();

  SettingsStore& store_;
  DirectoryTreeModel model_;
  std::shared_ptr<const DirectoryDocument> document_;
  QThread* thread_ = nullptr;
  QObject* workerContext_ = nullptr;
  bool building_ = false;
};

}  // namespace turnavi::directory
