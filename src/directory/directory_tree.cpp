#include "directory/directory_tree.h"

#include <QLocale>

#include <algorithm>

namespace turnavi::directory {

TextOrder::TextOrder() : collator_(QLocale(QLocale::Turkish, QLocale::Turkey)) {
  collator_.setCaseSensitivity(Qt::CaseInsensitive);
}

DirectoryTree::DirectoryTree() : root_(new TreeNode(NodeData{})) {}

DirectoryTree::~DirectoryTree() = default;

TreeNode* DirectoryTree::find(const QString& key) const {
  if (key.isEmpty()) return nullptr;
  const auto it = byKey_.find(key);
  return it == byKey_.end() ? nullptr : it->second;
}

int DirectoryTree::insertPosition(const TreeNode* parent, const QString& text) const {
  const auto& kids = parent->children_;
  if (!parent->sorted_) return static_cast<int>(kids.size());
  const auto it = std::upper_bound(kids.begin(), kids.end(), text,
                                   [this](const QString& t, const std::unique_ptr<TreeNode>& n) {
                                     return order_.less(t, n->text());
                                   });
  return static_cast<int>(it - kids.begin());
}

TreeNode* DirectoryTree::add(TreeNode* parent, NodeData data) {
  std::unique_ptr<TreeNode> node(new TreeNode(std::move(data)));
  TreeNode* raw = node.get();
  if (!raw->key().isEmpty() && !byKey_.try_emplace(raw->key(), raw).second) return nullptr;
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
                   [this](const std::unique_ptr<TreeNode>& a, const std::unique_ptr<TreeNode>& b) {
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
  auto& oldKids = oldParent->children_;
  const size_t oldPos = static_cast<size_t>(top->row_);
  std::unique_ptr<TreeNode> owned = std::move(oldKids[oldPos]);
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
      if (it != byKey_.end() && it->second == n) byKey_.erase(it);
    }
    --count_;
    for (const auto& c : n->children_) stack.push_back(c.get());
  }
}

// Enters the keys of a subtree that is about to join this tree, dropping every node
// whose key is already taken (with its children). False when node itself clashes.
bool DirectoryTree::learnKeys(TreeNode* node) {
  if (!node->key().isEmpty() && !byKey_.try_emplace(node->key(), node).second) return false;
  ++count_;
  auto& kids = node->children_;
  std::erase_if(kids, [this](const std::unique_ptr<TreeNode>& c) { return !learnKeys(c.get()); });
  renumber(kids, 0);
  return true;
}

void DirectoryTree::renumber(std::vector<std::unique_ptr<TreeNode>>& children, size_t from) {
  for (size_t i = from; i < children.size(); ++i) children[i]->row_ = static_cast<int>(i);
}

}  // namespace turnavi::directory
