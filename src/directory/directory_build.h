// Building the newspapers tree from a directory document: the three fixed top nodes,
// the favourite columnists and newspapers, then every group with its newspapers,
// their sections that have items, and the items.
//
// Node kinds (key prefix "" in the group branches, "F" in the favourite branches):
//   favourite columnists  "favoriteauthers"  "Favori Yazarlar"   yazarlar   sorted
//   favourite newspapers  "favoriteSources"  "Favori Kaynaklar"  deste      sorted
//   separator             "ayirac1"          26 hyphens
//   group                 "P"+id             caption             deste      sorted
//   newspaper             pfx+"G"+id         caption             gazete/gazeteopen
//                          tag id|<id>|type|<pfx>gazete
//   section               (no key)           caption             bolum/bolumo
//                          sorted once it holds a column
//   column                pfx+"M"+id         y + " - " + c       yazar  tag id|<id>|type|YM
//   plain article         pfx+"M"+id         c                   makale tag id|<id>
//   favourite columnist   (no key)           y + " - " + c       yazar  tag type|FYZ|id|<id>
//
// Elements that would break the tree are skipped: a group, newspaper or section
// without id or caption, a repeated section id, an item without id or title, and
// any node whose key another node already holds (repeated ids) with its branch.
#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <span>
#include <vector>

#include "directory/directory_document.h"
#include "directory/directory_tree.h"

namespace turnavi::directory {

namespace keys {
inline const QString favoriteAuthers = QStringLiteral("favoriteauthers");
inline const QString favoriteSources = QStringLiteral("favoriteSources");
inline const QString separator = QStringLiteral("ayirac1");
}  // namespace keys

// The two stored favourite lists, each "|"-joined: columnist ids and newspaper ids.
struct FavoriteLists {
  QString authers;
  QString sources;
};

// The ids of a "|"-joined list in order; the empty list has none.
QStringList splitList(const QString& list);

// The usable section elements of the document (//bolumler/bolum), in order: those
// with an id and a caption, each id once.
std::vector<const Section*> sectionList(const DirectoryDocument& doc);

// Node texts and data shared by the builders and the favourite commands.
QString columnText(const Item& item);  // y + " - " + c
NodeData favoriteColumnistNode(const Item& item, const QString& key);

// Adds one newspaper under nodeParent with its sections that have items of this
// newspaper and those items. Returns the newspaper node, or nullptr when the
// newspaper was skipped.
TreeNode* AddSource(DirectoryTree& tree, TreeNode* nodeParent, const DirectoryDocument& doc,
                    const Newspaper& gazete, std::span<const Section* const> bolumler,
                    const QString& keyprefix);

// Fills "Favori Yazarlar": for each stored columnist id, that columnist's first column.
void DisplayFavoriteAuthers(DirectoryTree& tree, const DirectoryDocument& doc,
                            const QString& favoriteAuthers);

// Fills "Favori Kaynaklar": each stored newspaper with its branch, key prefix "F".
void AddFavoriteSourcesToTree(DirectoryTree& tree, const DirectoryDocument& doc,
                              std::span<const Section* const> bolumler, const QString& favoriteSources);

// The whole tree for a document. A document that did not parse gives the three
// fixed top nodes only.
std::unique_ptr<DirectoryTree> BuildGazetelerTree(const DirectoryDocument& doc, const FavoriteLists& favorites);

}  // namespace turnavi::directory
