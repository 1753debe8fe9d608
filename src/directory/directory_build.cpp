#include "directory/directory_build.h"

#include <QStringBuilder>

#include <cstring>
#include <initializer_list>
#include <string>
#include <unordered_set>

namespace turnavi::directory {

namespace {

const QString kImgYazarlar = QStringLiteral("yazarlar");
const QString kImgDeste = QStringLiteral("deste");
const QString kImgGazete = QStringLiteral("gazete");
const QString kImgGazeteOpen = QStringLiteral("gazeteopen");
const QString kImgBolum = QStringLiteral("bolum");
const QString kImgBolumOpen = QStringLiteral("bolumo");
const QString kImgYazar = QStringLiteral("yazar");
const QString kImgMakale = QStringLiteral("makale");

std::string_view view(const char* v) { return v == nullptr ? std::string_view() : std::string_view(v); }

// The text of several UTF-8 pieces put together, made in one allocation: the pieces
// are joined as bytes first, and only the whole is decoded.
QString joinUtf8(std::initializer_list<std::string_view> parts) {
  size_t size = 0;
  for (const std::string_view p : parts) size += p.size();
  char small[256];
  std::string large;
  char* out = small;
  if (size > sizeof small) {
    large.resize(size);
    out = large.data();
  }
  size_t at = 0;
  for (const std::string_view p : parts) {
    std::memcpy(out + at, p.data(), p.size());
    at += p.size();
  }
  return QString::fromUtf8(out, static_cast<qsizetype>(size));
}

}  // namespace

QStringList splitList(const QString& list) {
  if (list.isEmpty()) return {};
  return list.split(QLatin1Char('|'));
}

std::vector<const Section*> sectionList(const DirectoryDocument& doc) {
  std::vector<const Section*> out;
  std::unordered_set<std::string_view> seen;
  for (const Section& s : doc.sections()) {
    if (!filled(s.id) || !filled(s.caption)) continue;
    if (!seen.insert(s.id).second) continue;
    out.push_back(&s);
  }
  return out;
}

QString columnText(const Item& item) { return text(item.y) % QLatin1String(" - ") % text(item.c); }

NodeData favoriteColumnistNode(const Item& item, const QString& key) {
  return {key, columnText(item), kImgYazar, kImgYazar, QLatin1String("type|FYZ|id|") % text(item.id)};
}

TreeNode* AddSource(DirectoryTree& tree, TreeNode* nodeParent, const DirectoryDocument& doc,
                    const Newspaper& gazete, std::span<const Section* const> bolumler,
                    const QString& keyprefix) {
  if (!filled(gazete.id) || !filled(gazete.caption)) return nullptr;
  const QString id = text(gazete.id);
  TreeNode* paper = tree.add(nodeParent, {keyprefix % QLatin1Char('G') % id, text(gazete.caption), kImgGazete,
                                          kImgGazeteOpen,
                                          QLatin1String("id|") % id % QLatin1String("|type|") % keyprefix %
                                              QLatin1String("gazete")});
  if (paper == nullptr) return nullptr;  // the same newspaper id came earlier

  const QByteArray itemKeyPrefix = (keyprefix % QLatin1Char('M')).toUtf8();
  const std::string_view keyStart(itemKeyPrefix.constData(), static_cast<size_t>(itemKeyPrefix.size()));
  for (const Section* bolum : bolumler) {
    const auto items = doc.items(gazete.id, bolum->id);
    if (items.empty()) continue;
    TreeNode* section = tree.add(paper, {QString(), text(bolum->caption), kImgBolum, kImgBolumOpen, QString()});
    DirectoryTree::reserveChildren(section, items.size());
    bool hasColumn = false;
    for (const Item* it : items) {
      if (!filled(it->c)) continue;
      const std::string_view itemId(it->id);
      if (filled(it->y)) {
        // Children go in document order here; a section with a column is put in
        // alphabetical order once, below, which orders it exactly as keeping it
        // sorted from the first column on would.
        if (tree.add(section, {joinUtf8({keyStart, itemId}), joinUtf8({it->y, " - ", it->c}), kImgYazar, kImgYazar,
                               joinUtf8({"id|", itemId, "|type|YM"})}))
          hasColumn = true;
      } else {
        tree.add(section,
                 {joinUtf8({keyStart, itemId}), QString::fromUtf8(it->c), kImgMakale, kImgMakale, joinUtf8({"id|", itemId})});
      }
    }
    if (hasColumn) tree.keepSorted(section);
  }
  return paper;
}

void DisplayFavoriteAuthers(DirectoryTree& tree, const DirectoryDocument& doc, const QString& favoriteAuthers) {
  TreeNode* parent = tree.find(keys::favoriteAuthers);
  if (parent == nullptr) return;
  for (const QString& id : splitList(favoriteAuthers)) {
    if (id.isEmpty()) continue;
    const QByteArray utf8 = id.toUtf8();
    if (const Item* column = doc.firstColumnOf(view(utf8.constData())))
      tree.add(parent, favoriteColumnistNode(*column, QString()));
  }
}

void AddFavoriteSourcesToTree(DirectoryTree& tree, const DirectoryDocument& doc,
                              std::span<const Section* const> bolumler, const QString& favoriteSources) {
  TreeNode* parent = tree.find(keys::favoriteSources);
  if (parent == nullptr) return;
  for (const QString& id : splitList(favoriteSources)) {
    if (id.isEmpty()) continue;
    const QByteArray utf8 = id.toUtf8();
    if (const Newspaper* paper = doc.newspaper(view(utf8.constData())))
      AddSource(tree, parent, doc, *paper, bolumler, QStringLiteral("F"));
  }
}

std::unique_ptr<DirectoryTree> BuildGazetelerTree(const DirectoryDocument& doc, const FavoriteLists& favorites) {
  auto tree = std::make_unique<DirectoryTree>();
  // Every item and newspaper may get a key, favourites a second one.
  tree->reserveKeys(doc.itemCount() + 2 * doc.newspaperCount() + doc.groups().size() + 8);
  TreeNode* top = tree->root();
  tree->keepSorted(tree->add(top, {keys::favoriteAuthers, QStringLiteral("Favori Yazarlar"), kImgYazarlar,
                                   kImgYazarlar, QString()}));
  tree->keepSorted(tree->add(top, {keys::favoriteSources, QStringLiteral("Favori Kaynaklar"), kImgDeste,
                                   kImgDeste, QString()}));
  tree->add(top, {keys::separator, QString(26, QLatin1Char('-')), QString(), QString(), QString()});

  const std::vector<const Section*> bolumler = sectionList(doc);
  DisplayFavoriteAuthers(*tree, doc, favorites.authers);
  AddFavoriteSourcesToTree(*tree, doc, bolumler, favorites.sources);

  for (const Group& g : doc.groups()) {
    if (!filled(g.id) || !filled(g.caption)) continue;
    TreeNode* group = tree->add(top, {QLatin1Char('P') % text(g.id), text(g.caption), kImgDeste, kImgDeste, QString()});
    if (group == nullptr) continue;  // the same group id came earlier
    tree->keepSorted(group);
    for (const Newspaper* paper : doc.newspapersOfGroup(g.id)) AddSource(*tree, group, doc, *paper, bolumler, QString());
  }
  return tree;
}

}  // namespace turnavi::directory
