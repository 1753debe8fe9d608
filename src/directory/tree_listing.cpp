#include "directory/tree_listing.h"

#include <vector>

namespace turnavi::directory {

QString treeListing(const DirectoryTree& tree) {
  QString out;
  struct Visit {
    const TreeNode* node;
    int depth;
  };
  std::vector<Visit> stack;
  const TreeNode* root = tree.root();
  for (int i = root->childCount() - 1; i >= 0; --i) stack.push_back({root->child(i), 0});
  const QChar tab = QLatin1Char('\t');
  while (!stack.empty()) {
    const Visit v = stack.back();
    stack.pop_back();
    out += QString(v.depth * 2, QLatin1Char(' '));
    out += v.node->text() + tab + v.node->key() + tab + v.node->image() + tab + v.node->selectedImage() + tab +
           v.node->tag() + QLatin1Char('\n');
    for (int i = v.node->childCount() - 1; i >= 0; --i) stack.push_back({v.node->child(i), v.depth + 1});
  }
  return out;
}

}  // namespace turnavi::directory
