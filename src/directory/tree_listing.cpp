#include "directory/tree_listing.h"

#include <QStringEncoder>

#include <algorithm>
#include <vector>

namespace turnavi::directory {

namespace {

// Encodes the listing's pieces as UTF-8 into a buffer of its own, handing it to the
// sink whenever it holds more than kChunk bytes.
class Utf8Writer {
 public:
  static constexpr qsizetype kChunk = 64 * 1024;

  explicit Utf8Writer(const ListingSink& sink) : sink_(sink) { buffer_.resize(kChunk * 2); }

  // Makes room for at least `units` more UTF-16 units of text (three bytes each at
  // most), handing what the buffer holds to the sink first when it is full.
  void reserveFor(qsizetype units) {
    if (used_ > kChunk) flush();
    const qsizetype needed = used_ + units * 3;
    if (needed > buffer_.size()) buffer_.resize(needed);
  }
  void append(const QString& text) {
    char* end = encoder_.appendToBuffer(buffer_.data() + used_, text);
    used_ = end - buffer_.constData();
  }
  void append(char c, qsizetype count = 1) {
    std::fill_n(buffer_.data() + used_, count, c);
    used_ += count;
  }
  void flush() {
    if (used_ > 0) sink_(buffer_.constData(), static_cast<size_t>(used_));
    used_ = 0;
  }

 private:
  const ListingSink& sink_;
  QByteArray buffer_;
  QStringEncoder encoder_{QStringEncoder::Utf8, QStringConverter::Flag::Stateless};
  qsizetype used_ = 0;
};

}  // namespace

void writeTreeListing(const DirectoryTree& tree, const ListingSink& sink) {
  Utf8Writer w(sink);
  struct Visit {
    const TreeNode* node;
    int depth;
  };
  std::vector<Visit> stack;
  const TreeNode* root = tree.root();
  for (int i = root->childCount() - 1; i >= 0; --i) stack.push_back({root->child(i), 0});
  while (!stack.empty()) {
    const Visit v = stack.back();
    stack.pop_back();
    const TreeNode& n = *v.node;
    w.reserveFor(v.depth * 2 + n.text().size() + n.key().size() + n.image().size() + n.selectedImage().size() +
                 n.tag().size() + 5);
    w.append(' ', v.depth * 2);
    w.append(n.text());
    w.append('\t');
    w.append(n.key());
    w.append('\t');
    w.append(n.image());
    w.append('\t');
    w.append(n.selectedImage());
    w.append('\t');
    w.append(n.tag());
    w.append('\n');
    for (int i = n.childCount() - 1; i >= 0; --i) stack.push_back({n.child(i), v.depth + 1});
  }
  w.flush();
}

QByteArray treeListingUtf8(const DirectoryTree& tree) {
  QByteArray out;
  writeTreeListing(tree, [&out](const char* data, size_t size) { out.append(data, static_cast<qsizetype>(size)); });
  return out;
}

QString treeListing(const DirectoryTree& tree) { return QString::fromUtf8(treeListingUtf8(tree)); }

}  // namespace turnavi::directory
