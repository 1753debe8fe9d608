#include "directory/directory_tree.h"

#include <QLocale>

#include <algorithm>
#include <cstddef>
#include <new>

namespace turnavi::directory {

namespace detail {

// Memory for nodes in blocks of kBlockNodes. Blocks are never given back before the
// pool goes; a node that is removed leaves its slot unused. A block stays below the
// allocator's threshold for mapping fresh pages (128 KiB), so that it can reuse memory
// freed just before, such as the parsed document's element tree.
class NodePool {
 public:
  static constexpr size_t kBlockNodes = 256;

  NodePool() = default;
  NodePool(const NodePool&) = delete;
  NodePool& operator=(const NodePool&) = delete;
  ~NodePool() {
    for (void* block : blocks_) ::operator delete(block, std::align_val_t(alignof(TreeNode)));
  }

  void* allocate() {
    if (blocks_.empty() || used_ == kBlockNodes) {
      blocks_.push_back(::operator new(sizeof(TreeNode) * kBlockNodes, std::align_val_t(alignof(TreeNode))));
      used_ = 0;
    }
    return static_cast<std::byte*>(blocks_.back()) + sizeof(TreeNode) * used_++;
  }

 private:
  std::vector<void*> blocks_;
  size_t used_ = kBlockNodes;
};

void NodeRelease::operator()(TreeNode* node) const { node->~TreeNode(); }

}  // namespace detail

DirectoryTree::DirectoryTree() : pools_{std::make_shared<detail::NodePool>()}, root_(makeNode(NodeData{})) {}

DirectoryTree::~DirectoryTree() = default;

detail::NodePtr DirectoryTree::makeNode(NodeData data) {
  return detail::NodePtr(new (pools_.front()->allocate()) TreeNode(std::move(data)));
}

TreeNode* DirectoryTree::find(const QString& key) const {
  if (key.isEmpty()) return nullptr;
  return byKey_.value(key, nullptr);
}

int DirectoryTree::insertPosition(const TreeNode* parent, const QString& text) const {
  const auto& kids = parent->children_;
  if (!parent->sorted_) return static_cast<int>(kids.size());
  const auto it = std::upper_bound(kids.begin(), kids.end(), text,
                                   [this](const QString& t, const detail::NodePtr& n) {
                                     return order_.less(t, n->text());
                                   });
  return static_cast<int>(it - kids.begin());
}

TreeNode* DirectoryTree::add(TreeNode* parent, NodeData data) {
  if (!data.key.isEmpty() && byKey_.contains(data.key)) return nullptr;
  detail::NodePtr node = makeNode(std::move(data));
  TreeNode* raw = node.get();
  if (!raw->key().isEmpty()) byKey_.insert(raw->key(), raw);
  const int pos = insertPosition(parent, raw->text());
  raw->parent_ = parent;
  auto& kids = parent->children_;
  kids.insert(kids.begin() + pos, std::move(node));
  renumber(kids, static_cast<size_t>(pos));
  ++count_;
  return raw;
}

void DirectoryTree::keepSorted(TreeNode* parent) {
  if (parent->sorted_) return;
  parent->sorted_ = true;
  auto& kids = parent->children_;
  std::stable_sort(kids.begin(), kids.end(),
                   [this](const detail::NodePtr& a, const detail::NodePtr& b) {
                     return order_.less(a->text(), b->text());
                   });
  renumber(kids, 0);
}

void DirectoryTree::remove(TreeNode* node) {
  TreeNode* parent = node->parent_;
  if (parent == nullptr) return;
  forget(node);
  auto& kids = parent->children_;
  const size_t pos = static_cast<size_t>(node->row_);
  kids.erase(kids.begin() + static_cast<std::ptrdiff_t>(pos));
  renumber(kids, pos);
}

void DirectoryTree::clear() {
  root_->children_.clear();
  byKey_.clear();
  count_ = 0;
}

TreeNode* DirectoryTree::adopt(TreeNode* parent, DirectoryTree& from, TreeNode* top) {
  TreeNode* oldParent = top->parent_;
  if (oldParent == nullptr) return nullptr;
  // Detach from the other tree first, so that its key index and count stay right.
  from.forget(top);
  // The moved nodes live in the other tree's pools: this tree shares them from now on.
  for (const auto& pool : from.pools_) {
    if (std::find(pools_.begin(), pools_.end(), pool) == pools_.end()) pools_.push_back(pool);
  }
  auto& oldKids = oldParent->children_;
  const size_t oldPos = static_cast<size_t>(top->row_);
  detail::NodePtr owned = std::move(oldKids[oldPos]);
  oldKids.erase(oldKids.begin() + static_cast<std::ptrdiff_t>(oldPos));
  renumber(oldKids, oldPos);

  if (!learnKeys(owned.get())) return nullptr;
  const int pos = insertPosition(parent, owned->text());
  owned->parent_ = parent;
  auto& kids = parent->children_;
  kids.insert(kids.begin() + pos, std::move(owned));
  renumber(kids, static_cast<size_t>(pos));
  return kids[static_cast<size_t>(pos)].get();
}

// Takes node's subtree out of the key index and the count.
void DirectoryTree::forget(TreeNode* node) {
  std::vector<TreeNode*> stack{node};
  while (!stack.empty()) {
    TreeNode* n = stack.back();
    stack.pop_back();
    if (!n->key().isEmpty()) {
      const auto it = byKey_.find(n->key());
      if (it != byKey_.end() && it.value() == n) byKey_.erase(it);
    }
    --count_;
    for (const auto& c : n->children_) stack.push_back(c.get());
  }
}

// Enters the keys of a subtree that is about to join this tree, dropping every node
// whose key is already taken (with its children). False when node itself clashes.
bool DirectoryTree::learnKeys(TreeNode* node) {
  if (!node->key().isEmpty()) {
    if (byKey_.contains(node->key())) return false;
    byKey_.insert(node->key(), node);
  }
  ++count_;
  auto& kids = node->children_;
  std::erase_if(kids, [this](const detail::NodePtr& c) { return !learnKeys(c.get()); });
  renumber(kids, 0);
  return true;
}

void DirectoryTree::renumber(std::vector<detail::NodePtr>& children, size_t from) {
  for (size_t i = from; i < children.size(); ++i) children[i]->row_ = static_cast<int>(i);
}

}  // namespace turnavi::directory
