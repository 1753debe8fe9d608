// What a mouse release on the newspapers tree does, decided from the selected node
// alone; the window only carries it out.
//   left (any button but the right): an article (tag id beginning with "g") opens in
//   the browser pane; every node toggles its expansion.
//   right: the pop-up menu that fits the node's tag type, if any.
#pragma once

#include <QString>

#include "directory/directory_document.h"
#include "directory/directory_tree.h"

namespace turnavi::directory {

enum class TreePopup {
  None,
  YazarMakale,        // type "YM":      pmnuYazarMakale, "Favorilere Ekle"
  FavoriYazarMakale,  // type "FYZ":     pmnuFavoriYazarMakale, "Favorilerden kaldır"
  Gazete,             // type "gazete":  pmnuGazete, "Favorilere Ekle"
  FavoriGazete,       // type "Fgazete": pmnuFavoriGazete, "Favorilerden Kaldır"
};

TreePopup popupFor(const TreeNode* node);

// True when the node stands for an article: its tag id begins with "g".
bool isArticle(const TreeNode* node);

// The address of the node's article in the document: the u of the first g element
// with the node's id. Empty when the node is no article, the document lacks it or
// the article has no address.
QString articleUrl(const TreeNode* node, const DirectoryDocument* doc);

}  // namespace turnavi::directory
