// The tree's own rules: unique keys, Turkish alphabetical order for the nodes that
// keep their children sorted, removal and grafting of branches; and the item model
// over it.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <algorithm>

#include "directory/directory_model.h"
#include "directory/directory_tree.h"

using namespace turnavi::directory;

namespace {

QStringList childTexts(const TreeNode* n) {
  QStringList out;
  for (int i = 0; i < n->childCount(); ++i) out << n->child(i)->text();
  return out;
}

NodeData node(const QString& text, const QString& key = {}) { return {key, text, {}, {}, {}}; }

}  // namespace

TEST(DirectoryTree, SortedChildrenFollowTurkishOrderWithoutCase) {
  const QStringList expected = {"ağaç", "Ahmet", "Cem",  "Çağdaş", "Ilgın",  "ılık",  "ırmak", "İnce", "inek",
                                "iyi",  "Ozan",  "Öztürk", "Sevim", "Şener", "Uğur", "Ümit", "Zeki"};
  // Sorting existing children and inserting later ones must both give the order.
  for (const bool sortFirst : {true, false}) {
    DirectoryTree tree;
    TreeNode* parent = tree.add(tree.root(), node("p"));
    if (sortFirst) tree.keepSorted(parent);
    QStringList shuffled = expected;
    std::reverse(shuffled.begin(), shuffled.end());
    std::rotate(shuffled.begin(), shuffled.begin() + 5, shuffled.end());
    for (const QString& t : shuffled) tree.add(parent, node(t));
    if (!sortFirst) tree.keepSorted(parent);
    EXPECT_EQ(childTexts(parent), expected) << "sortFirst=" << sortFirst;
    for (int i = 0; i < parent->childCount(); ++i) EXPECT_EQ(parent->child(i)->row(), i);
  }
}

TEST(DirectoryTree, EqualTextsKeepTheirOrderAndUnsortedNodesKeepInsertionOrder) {
  DirectoryTree tree;
  TreeNode* sorted = tree.add(tree.root(), node("s"));
  tree.keepSorted(sorted);
  tree.add(sorted, node("ali", "1"));
  tree.add(sorted, node("Veli", "2"));
  tree.add(sorted, node("ALİ", "3"));  // equal to "ali" without case: after it
  EXPECT_EQ(childTexts(sorted), (QStringList{"ali", "ALİ", "Veli"}));
  EXPECT_EQ(sorted->child(1)->key(), QStringLiteral("3"));

  TreeNode* plain = tree.add(tree.root(), node("u"));
  for (const char* t : {"z", "a", "m"}) tree.add(plain, node(QString::fromLatin1(t)));
  EXPECT_EQ(childTexts(plain), (QStringList{"z", "a", "m"}));
}

TEST(DirectoryTree, KeysAreUniqueUntilTheirNodeIsRemoved) {
  DirectoryTree tree;
  TreeNode* a = tree.add(tree.root(), node("a", "K"));
  ASSERT_NE(a, nullptr);
  TreeNode* child = tree.add(a, node("c", "C"));
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(tree.add(tree.root(), node("b", "K")), nullptr);
  EXPECT_EQ(tree.add(tree.root(), node("b", "C")), nullptr);
  EXPECT_NE(tree.add(tree.root(), node("keyless")), nullptr);
  EXPECT_NE(tree.add(tree.root(), node("keyless")), nullptr);  // no key, no clash
  EXPECT_EQ(tree.nodeCount(), 4);

  tree.remove(a);  // with its child
  EXPECT_EQ(tree.find(QStringLiteral("K")), nullptr);
  EXPECT_EQ(tree.find(QStringLiteral("C")), nullptr);
  EXPECT_EQ(tree.nodeCount(), 2);
  EXPECT_NE(tree.add(tree.root(), node("again", "C")), nullptr);
  EXPECT_EQ(tree.root()->child(0)->row(), 0);
  EXPECT_EQ(tree.root()->child(2)->row(), 2);
}

TEST(DirectoryTree, AdoptedBranchTakesItsSortedPlaceAndDropsClashingKeys) {
  DirectoryTree tree;
  TreeNode* parent = tree.add(tree.root(), node("favs"));
  tree.keepSorted(parent);
  tree.add(parent, node("Cem", "A"));
  tree.add(parent, node("Zeki", "Z"));
  tree.add(tree.root(), node("elsewhere", "M2"));

  DirectoryTree scratch;
  TreeNode* top = scratch.add(scratch.root(), node("Çağdaş", "T"));
  scratch.add(top, node("one", "M1"));
  TreeNode* clash = scratch.add(top, node("two", "M2"));
  scratch.add(clash, node("under two", "M3"));

  TreeNode* moved = tree.adopt(parent, scratch, top);
  ASSERT_NE(moved, nullptr);
  EXPECT_EQ(childTexts(parent), (QStringList{"Cem", "Çağdaş", "Zeki"}));
  EXPECT_EQ(childTexts(moved), QStringList{"one"});
  EXPECT_EQ(tree.find(QStringLiteral("M1")), moved->child(0));
  EXPECT_EQ(tree.find(QStringLiteral("M3")), nullptr);
  EXPECT_EQ(scratch.nodeCount(), 0);
  EXPECT_EQ(scratch.find(QStringLiteral("T")), nullptr);

  TreeNode* again = scratch.add(scratch.root(), node("dup", "A"));
  EXPECT_EQ(tree.adopt(parent, scratch, again), nullptr);
  EXPECT_EQ(parent->childCount(), 3);
}

TEST(DirectoryTreeModel, ChangesReachViewsAndPassTheModelTester) {
  DirectoryTreeModel model;
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);

  auto tree = std::make_unique<DirectoryTree>();
  TreeNode* top = tree->add(tree->root(), {QStringLiteral("favs"), QStringLiteral("Favori"), QStringLiteral("deste"),
                                           QStringLiteral("deste"), {}});
  tree->keepSorted(top);
  tree->add(top, node("Zeki", "Z"));
  model.setTree(std::move(tree));

  TreeNode* favs = model.tree().find(QStringLiteral("favs"));
  QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
  TreeNode* cem = model.addNode(favs, {QStringLiteral("C"), QStringLiteral("Cem"), QStringLiteral("yazar"),
                                       QStringLiteral("yazar"), QStringLiteral("type|FYZ|id|g1")});
  ASSERT_NE(cem, nullptr);
  ASSERT_EQ(inserted.count(), 1);
  EXPECT_EQ(inserted.at(0).at(1).toInt(), 0);  // before "Zeki"

  const QModelIndex idx = model.indexOfKey(QStringLiteral("C"));
  EXPECT_EQ(idx.data().toString(), QStringLiteral("Cem"));
  EXPECT_EQ(idx.data(DirectoryTreeModel::TagRole).toString(), QStringLiteral("type|FYZ|id|g1"));
  EXPECT_EQ(idx.data(DirectoryTreeModel::ImageRole).toString(), QStringLiteral("yazar"));
  EXPECT_EQ(model.parent(idx), model.indexOfKey(QStringLiteral("favs")));
  EXPECT_EQ(model.nodeAt(idx), cem);
  EXPECT_EQ(model.addNode(favs, node("other", "C")), nullptr);

  DirectoryTree scratch;
  TreeNode* branch = scratch.add(scratch.root(), node("Ahmet", "A"));
  scratch.add(branch, node("leaf", "L"));
  ASSERT_NE(model.adopt(favs, scratch, branch), nullptr);
  EXPECT_EQ(model.rowCount(model.indexOfKey(QStringLiteral("favs"))), 3);
  EXPECT_EQ(model.indexOfKey(QStringLiteral("A")).row(), 0);

  QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
  model.removeNode(model.tree().find(QStringLiteral("A")));
  EXPECT_EQ(removed.count(), 1);
  EXPECT_FALSE(model.indexOfKey(QStringLiteral("L")).isValid());
  EXPECT_EQ(model.rowCount(model.indexOfKey(QStringLiteral("favs"))), 2);
}
