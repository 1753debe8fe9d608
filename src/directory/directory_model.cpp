#include "directory/directory_model.h"

#include "core/lists_tags.h"
#include "core/plain_text.h"
#include "directory/tree_interaction.h"

#include <vector>

namespace turnavi::directory {

DirectoryTreeModel::DirectoryTreeModel(QObject* parent)
    : QAbstractItemModel(parent), tree_(std::make_unique<DirectoryTree>()) {}

DirectoryTreeModel::~DirectoryTreeModel() = default;

std::unique_ptr<DirectoryTree> DirectoryTreeModel::setTree(std::unique_ptr<DirectoryTree> tree) {
  beginResetModel();
  std::unique_ptr<DirectoryTree> previous = std::move(tree_);
  tree_ = tree ? std::move(tree) : std::make_unique<DirectoryTree>();
  newNodesStale_ = true;
  newNodes_.clear();
  endResetModel();
  return previous;
}

TreeNode* DirectoryTreeModel::addNode(TreeNode* parent, NodeData data) {
  if (tree_->find(data.key) != nullptr) return nullptr;
  const int pos = tree_->insertPosition(parent, data.text);
  beginInsertRows(indexOf(parent), pos, pos);
  TreeNode* node = tree_->add(parent, std::move(data));
  newNodesStale_ = true;
  endInsertRows();
  return node;
}

void DirectoryTreeModel::removeNode(TreeNode* node) {
  if (node == nullptr || node->parent() == nullptr) return;
  const int row = node->row();
  beginRemoveRows(indexOf(node->parent()), row, row);
  tree_->remove(node);
  newNodesStale_ = true;
  newNodes_.clear();  // it may hold the removed nodes' addresses
  endRemoveRows();
}

TreeNode* DirectoryTreeModel::adopt(TreeNode* parent, DirectoryTree& from, TreeNode* top) {
  if (top == nullptr || tree_->find(top->key()) != nullptr) return nullptr;
  const int pos = tree_->insertPosition(parent, top->text());
  beginInsertRows(indexOf(parent), pos, pos);
  TreeNode* node = tree_->adopt(parent, from, top);
  newNodesStale_ = true;
  endInsertRows();
  return node;
}

TreeNode* DirectoryTreeModel::nodeAt(const QModelIndex& index) const {
  if (!index.isValid()) return tree_->root();
  return static_cast<TreeNode*>(index.internalPointer());
}

QModelIndex DirectoryTreeModel::indexOf(const TreeNode* node) const {
  if (node == nullptr || node->parent() == nullptr) return {};
  return createIndex(node->row(), 0, const_cast<TreeNode*>(node));
}

QModelIndex DirectoryTreeModel::indexOfKey(const QString& key) const { return indexOf(tree_->find(key)); }

QModelIndex DirectoryTreeModel::index(int row, int column, const QModelIndex& parent) const {
  if (column != 0 || row < 0) return {};
  const TreeNode* p = nodeAt(parent);
  if (row >= p->childCount()) return {};
  return createIndex(row, 0, p->child(row));
}

QModelIndex DirectoryTreeModel::parent(const QModelIndex& child) const {
  if (!child.isValid()) return {};
  return indexOf(nodeAt(child)->parent());
}

int DirectoryTreeModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid() && parent.column() != 0) return 0;
  return nodeAt(parent)->childCount();
}

int DirectoryTreeModel::columnCount(const QModelIndex& /*parent*/) const { return 1; }

bool DirectoryTreeModel::hasChildren(const QModelIndex& parent) const { return rowCount(parent) > 0; }

QVariant DirectoryTreeModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const TreeNode* n = nodeAt(index);
  switch (role) {
    case Qt::DisplayRole:
      return n->text();
    case Qt::ToolTipRole:
      return plainToolTip(n->text());
    case KeyRole:
      return n->key();
    case ImageRole:
      return n->image();
    case SelectedImageRole:
      return n->selectedImage();
    case TagRole:
      return n->tag();
    case NewRole:
      return isNew(n);
    default:
      return {};
  }
}

void DirectoryTreeModel::setNewArticles(QSet<QString> ids) {
  newIds_ = std::move(ids);
  newNodesStale_ = true;
  newNodes_.clear();
  // Ancestors' marks change as well as the articles': the whole tree repaints.
  emit layoutAboutToBeChanged();
  emit layoutChanged();
}

bool DirectoryTreeModel::isNew(const TreeNode* node) const {
  if (node == nullptr || newIds_.isEmpty()) return false;
  if (newNodesStale_) markNewNodes();
  return newNodes_.contains(node);
}

void DirectoryTreeModel::markNewNodes() const {
  newNodesStale_ = false;
  newNodes_.clear();
  // Depth first over the whole tree; a node that is marked marks its ancestors (up to
  // the first already marked one).
  std::vector<const TreeNode*> pending{tree_->root()};
  while (!pending.empty()) {
    const TreeNode* n = pending.back();
    pending.pop_back();
    for (int i = 0; i < n->childCount(); ++i) pending.push_back(n->child(i));
    if (!isArticle(n) || !newIds_.contains(GetTagValue(n->tag(), QStringLiteral("id")))) continue;
    for (const TreeNode* up = n; up->parent() != nullptr && !newNodes_.contains(up); up = up->parent())
      newNodes_.insert(up);
  }
}

QHash<int, QByteArray> DirectoryTreeModel::roleNames() const {
  QHash<int, QByteArray> r = QAbstractItemModel::roleNames();
  r.insert(KeyRole, "key");
  r.insert(ImageRole, "image");
  r.insert(SelectedImageRole, "selectedImage");
  r.insert(TagRole, "tag");
  r.insert(NewRole, "new");
  return r;
}

}  // namespace turnavi::directory
