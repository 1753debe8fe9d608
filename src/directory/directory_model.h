// The newspapers tree as a Qt item model, so that a tree view can show it. The model
// owns a DirectoryTree; every change goes through the model so that views hear of it.
// One column. Qt::DisplayRole is the node's text; the other node values have roles of
// their own (the view maps image keys to pictures). NewRole marks the articles that are
// new since the user's last visit (setNewArticles) and every node above one of them, so
// that a closed newspaper shows it holds new articles.
#pragma once

#include <QAbstractItemModel>
#include <QSet>

#include <memory>

#include "directory/directory_tree.h"

namespace turnavi::directory {

class DirectoryTreeModel : public QAbstractItemModel {
  Q_OBJECT

 public:
  enum Role {
    KeyRole = Qt::UserRole + 1,
    ImageRole,
    SelectedImageRole,
    TagRole,
    NewRole,  // bool
  };

  explicit DirectoryTreeModel(QObject* parent = nullptr);
  ~DirectoryTreeModel() override;

  const DirectoryTree& tree() const { return *tree_; }

  // Replaces the whole tree (a model reset) and hands back the previous one, so that
  // the caller can take a big tree down where it does not hold up the window.
  std::unique_ptr<DirectoryTree> setTree(std::unique_ptr<DirectoryTree> tree);

  // The changes of DirectoryTree, announced to views.
  TreeNode* addNode(TreeNode* parent, NodeData data);
  void removeNode(TreeNode* node);
  TreeNode* adopt(TreeNode* parent, DirectoryTree& from, TreeNode* top);

  // The article ids (the "id" of a node's tag) to mark as new; the marks follow the
  // ids, so a favourite branch added later shows them too. Views repaint.
  void setNewArticles(QSet<QString> ids);
  const QSet<QString>& newArticles() const { return newIds_; }
  // True for a new article's node and for every node above one.
  bool isNew(const TreeNode* node) const;

  TreeNode* nodeAt(const QModelIndex& index) const;  // the root for an invalid index
  QModelIndex indexOf(const TreeNode* node) const;    // invalid for the root or nullptr
  QModelIndex indexOfKey(const QString& key) const;

  QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
  QHash<int, QByteArray> roleNames() const override;

 private:
  // The nodes that are or hold a new article, worked out when first asked after a change.
  void markNewNodes() const;

  std::unique_ptr<DirectoryTree> tree_;
  QSet<QString> newIds_;
  mutable QSet<const TreeNode*> newNodes_;
  mutable bool newNodesStale_ = true;
};

}  // namespace turnavi::directory
