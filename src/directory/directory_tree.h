// The newspapers tree as plain data: nodes with a key, a text, two image keys and a
// tag, some of which keep their children in Turkish alphabetical order. The tree is
// built off the user-interface thread and then handed to DirectoryTreeModel, which
// shows it; nothing here knows about widgets.
#pragma once

#include <QHash>
#include <QString>

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "core/turkish_text.h"

namespace turnavi::directory {

// What a node shows and carries. An empty key means "no key"; an empty image means
// "no picture". For nodes that show the same picture when selected, selectedImage
// equals image.
struct NodeData {
  QString key;
  QString text;
  QString image;
  QString selectedImage;
  QString tag;
};

class DirectoryTree;
class TreeNode;

namespace detail {
// Nodes live in blocks owned by their tree (NodePool); releasing a node runs its
// destructor and leaves the memory to the pool, so that a build of tens of
// thousands of nodes makes a handful of allocations for them rather than one each.
struct NodeRelease {
  void operator()(TreeNode* node) const;
};
using NodePtr = std::unique_ptr<TreeNode, NodeRelease>;
class NodePool;
}  // namespace detail

class TreeNode {
 public:
  const NodeData& data() const { return data_; }
  const QString& key() const { return data_.key; }
  const QString& text() const { return data_.text; }
  const QString& image() const { return data_.image; }
  const QString& selectedImage() const { return data_.selectedImage; }
  const QString& tag() const { return data_.tag; }

  TreeNode* parent() const { return parent_; }  // nullptr for the invisible root
  int childCount() const { return static_cast<int>(children_.size()); }
  TreeNode* child(int row) const { return children_[static_cast<size_t>(row)].get(); }
  int row() const { return row_; }  // place among the parent's children; 0 for the root
  bool keepsChildrenSorted() const { return sorted_; }

 private:
  friend class DirectoryTree;
  explicit TreeNode(NodeData data) : data_(std::move(data)) {}

  NodeData data_;
  TreeNode* parent_ = nullptr;
  int row_ = 0;
  std::vector<detail::NodePtr> children_;
  bool sorted_ = false;
};

// Compares node texts for the alphabetical nodes: Turkish collation, case ignored
// ("Çağdaş" after "Cem", "İ" with "i", "I" with "ı").
class TextOrder {
 public:
  bool less(const QString& a, const QString& b) const { return collator_.less(a, b); }

 private:
  TurkishCollator collator_;
};

class DirectoryTree {
 public:
  DirectoryTree();
  DirectoryTree(const DirectoryTree&) = delete;
  DirectoryTree& operator=(const DirectoryTree&) = delete;
  ~DirectoryTree();

  // The invisible root; the top-level nodes are its children.
  TreeNode* root() const { return root_.get(); }
  TreeNode* find(const QString& key) const;  // nullptr for an unknown or empty key
  int nodeCount() const { return count_; }   // every node but the root
  // Room for this many keys, so that a big build does not rehash on the way.
  void reserveKeys(size_t count) { byKey_.reserve(static_cast<qsizetype>(count)); }
  // Room for this many children of node.
  static void reserveChildren(TreeNode* node, size_t count) { node->children_.reserve(count); }

  // Where a new child with this text would go under parent: the end, or its
  // alphabetical place when the parent keeps its children sorted (after equal texts).
  int insertPosition(const TreeNode* parent, const QString& text) const;

  // Adds a child of parent at insertPosition(). A key that another node already
  // holds is refused: nothing is added and the result is nullptr.
  TreeNode* add(TreeNode* parent, NodeData data);

  // From now on parent keeps its children alphabetical; the children it already has
  // are put in order (equal texts keep their order).
  void keepSorted(TreeNode* parent);

  // Removes node with everything under it. The root cannot be removed.
  void remove(TreeNode* node);

  // Removes every node.
  void clear();

  // Moves the top node of another tree, with everything under it, to parent (at its
  // insertPosition). Nodes whose key this tree already holds are dropped with their
  // children. Returns the moved node, or nullptr when the top node itself was
  // dropped.
  TreeNode* adopt(TreeNode* parent, DirectoryTree& from, TreeNode* top);

 private:
  static void renumber(std::vector<detail::NodePtr>& children, size_t from);
  detail::NodePtr makeNode(NodeData data);
  void forget(TreeNode* node);
  bool learnKeys(TreeNode* node);

  // The pools this tree's nodes live in: its own first, then those of trees it
  // adopted nodes from. Declared before root_, so the nodes go before their memory.
  std::vector<std::shared_ptr<detail::NodePool>> pools_;
  detail::NodePtr root_;
  // QHash keeps its entries in a few large spans rather than one allocation each.
  QHash<QString, TreeNode*> byKey_;
  TextOrder order_;
  int count_ = 0;
};

}  // namespace turnavi::directory
