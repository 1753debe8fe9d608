// Favourite newspapers and columnists: the two stored lists (section "Data" of the
// settings store, written at once on every change) and the four pop-up commands
// that change them together with the tree.
#pragma once

#include <QString>

#include "core/settings_store.h"
#include "directory/directory_build.h"
#include "directory/directory_document.h"
#include "directory/directory_model.h"

namespace turnavi::directory {

FavoriteLists readFavoriteLists(const SettingsStore& store);

// Stored-list updates: read the list, AddToList/RemoveFromList, write it back now.
void AddFavoriteAuther(SettingsStore& store, const QString& columnistId);
void RemoveFavoriteAuther(SettingsStore& store, const QString& columnistId);
void AddFavoriteSource(SettingsStore& store, const QString& newspaperId);
void RemoveFavoriteSource(SettingsStore& store, const QString& newspaperId);

// The pop-up commands, each on the tree's selected node (ids read from its tag).
// A node without the expected tag, or an id the document does not hold, changes
// nothing.

// "Favorilere Ekle" on a newspaper (tag type "gazete"): store the id, then add or
// rebuild its branch under "Favori Kaynaklar" (key prefix "F").
void GazeteAddToFavorite(DirectoryTreeModel& model, const DirectoryDocument& doc, SettingsStore& store,
                         const TreeNode* selected);
// "Favorilerden Kaldır" on a favourite newspaper (type "Fgazete"): remove the node
// with its branch and the id from the stored list.
void RemoveFavoriteGazete(DirectoryTreeModel& model, SettingsStore& store, TreeNode* selected);
// "Favorilere Ekle" on a column (type "YM"): store the columnist's id and add a
// node "FYM" + article id under "Favori Yazarlar" (replacing one with that key).
void YazarAddToFavorite(DirectoryTreeModel& model, const DirectoryDocument& doc, SettingsStore& store,
                        const TreeNode* selected);
// "Favorilerden kaldır" on a favourite columnist (type "FYZ"): remove the
// columnist's id from the stored list and the selected node from the tree.
void FavoriYazarRemoveFavorite(DirectoryTreeModel& model, const DirectoryDocument& doc, SettingsStore& store,
                               TreeNode* selected);

}  // namespace turnavi::directory
