// The newspapers tree as plain data: nodes with a key, a text, two image keys and a
// tag, some of which keep their children in Turkish alphabetical order. The tree is
// built off the user-interface thread and then handed to DirectoryTreeModel, which
// shows it; nothing here knows about widgets.
#pragma once

#include <QCollator>
#include <QString>

#include <functional>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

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
  std::vector<std::unique_ptr<TreeNode>> children_;
  bool sorted_ = false;
};

// Compares node texts for the alphabetical nodes: Turkish collation, case ignored
// ("Çağdaş" after "Cem", "İ" with "i", "I" with "ı").
class TextOrder {
 public:
  TextOrder();
  bool less(const QString& a, const QString& b) const { return collator_.compare(a, b) < 0; }

 private:
  QCollator collator_;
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
  void reserveKeys(size_t count) { byKey_.reserve(count); }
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
  static void renumber(std::vector<std::unique_ptr<TreeNode>>& children, size_t from);
  void forget(TreeNode* node);
  bool learnKeys(TreeNode* node);

  // Keys are short ASCII-like texts; a plain hash of their UTF-16 units is enough.
  struct KeyHash {
    size_t operator()(const QString& s) const {
      return std::hash<std::u16string_view>{}(
          std::u16string_view(reinterpret_cast<const char16_t*>(s.utf16()), static_cast<size_t>(s.size())));
    }
  };

  std::unique_ptr<TreeNode> root_;
  std::unordered_map<QString, TreeNode*, KeyHash> byKey_;
  TextOrder order_;
  int count_ = 0;
};

}  // namespace turnavi::directory
