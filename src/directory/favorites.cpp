#include "directory/favorites.h"

#include "core/lists_tags.h"
#include "core/settings_keys.h"

namespace turnavi::directory {

namespace {

const QString kType = QStringLiteral("type");
const QString kId = QStringLiteral("id");

void updateList(SettingsStore& store, const settings::TextKey& key, const QString& item, bool add) {
  const QString list = store.read(key);
  store.write(key, add ? AddToList(list, item) : RemoveFromList(list, item));
  store.sync();
}

bool hasType(const TreeNode* node, const char* type) {
  return node != nullptr && GetTagValue(node->tag(), kType) == QLatin1String(type);
}

}  // namespace

FavoriteLists readFavoriteLists(const SettingsStore& store) {
  return {store.read(settings::kFavoriteAuthors), store.read(settings::kFavoriteSources)};
}

void AddFavoriteAuther(SettingsStore& store, const QString& columnistId) {
  updateList(store, settings::kFavoriteAuthors, columnistId, true);
}

void RemoveFavoriteAuther(SettingsStore& store, const QString& columnistId) {
  updateList(store, settings::kFavoriteAuthors, columnistId, false);
}

void AddFavoriteSource(SettingsStore& store, const QString& newspaperId) {
  updateList(store, settings::kFavoriteSources, newspaperId, true);
}

void RemoveFavoriteSource(SettingsStore& store, const QString& newspaperId) {
  updateList(store, settings::kFavoriteSources, newspaperId, false);
}

void GazeteAddToFavorite(DirectoryTreeModel& model, const DirectoryDocument& doc, SettingsStore& store,
                         const TreeNode* selected) {
  if (!hasType(selected, "gazete")) return;
  const QString id = GetTagValue(selected->tag(), kId);
  const QByteArray utf8 = id.toUtf8();
  const Newspaper* paper = id.isEmpty() ? nullptr : doc.newspaper(std::string_view(utf8.constData()));
  if (paper == nullptr) return;
  AddFavoriteSource(store, id);

  // An existing favourite branch is rebuilt rather than doubled.
  if (TreeNode* old = model.tree().find(QStringLiteral("FG") + id)) model.removeNode(old);
  TreeNode* parent = model.tree().find(keys::favoriteSources);
  if (parent == nullptr) return;
  DirectoryTree scratch;
  const std::vector<const Section*> bolumler = sectionList(doc);
  if (TreeNode* branch = AddSource(scratch, scratch.root(), doc, *paper, bolumler, QStringLiteral("F")))
    model.adopt(parent, scratch, branch);
}

void RemoveFavoriteGazete(DirectoryTreeModel& model, SettingsStore& store, TreeNode* selected) {
  if (!hasType(selected, "Fgazete")) return;
  const QString id = GetTagValue(selected->tag(), kId);
  model.removeNode(selected);
  RemoveFavoriteSource(store, id);
}

void YazarAddToFavorite(DirectoryTreeModel& model, const DirectoryDocument& doc, SettingsStore& store,
                        const TreeNode* selected) {
  if (!hasType(selected, "YM")) return;
  const QString id = GetTagValue(selected->tag(), kId);
  const QByteArray utf8 = id.toUtf8();
  const Item* column = id.isEmpty() ? nullptr : doc.item(std::string_view(utf8.constData()));
  // A column without a columnist id could never be shown again from the stored
  // list; nothing is stored for it.
  if (column == nullptr || !filled(column->yi)) return;
  AddFavoriteAuther(store, text(column->yi));

  const QString key = QStringLiteral("FYM") + id;
  if (TreeNode* old = model.tree().find(key)) model.removeNode(old);
  if (TreeNode* parent = model.tree().find(keys::favoriteAuthers))
    model.addNode(parent, favoriteColumnistNode(*column, key));
}

void FavoriYazarRemoveFavorite(DirectoryTreeModel& model, const DirectoryDocument& doc, SettingsStore& store,
                               TreeNode* selected) {
  if (!hasType(selected, "FYZ")) return;
  const QString id = GetTagValue(selected->tag(), kId);
  const QByteArray utf8 = id.toUtf8();
  const Item* column = id.isEmpty() ? nullptr : doc.item(std::string_view(utf8.constData()));
  if (column != nullptr && filled(column->yi)) RemoveFavoriteAuther(store, text(column->yi));
  model.removeNode(selected);
}

}  // namespace turnavi::directory
