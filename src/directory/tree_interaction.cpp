/*
 * Works out, from a newspapers tree node's tag alone, which pop-up the node gets, whether it is an
 * article and where that article points, reading the tag's "type" and "id" values with
 * GetTagValue; each function answers None, false or empty for a null node.
 */
#include "directory/tree_interaction.h"

#include "core/lists_tags.h"

namespace turnavi::directory {

TreePopup popupFor(const TreeNode* node) {
  if (node == nullptr) return TreePopup::None;
  // Types match exactly and case by case, so "Gazete" or a tag with no type gives None.
  const QString type = GetTagValue(node->tag(), QStringLiteral("type"));
  if (type == QLatin1String("YM")) return TreePopup::YazarMakale;
  if (type == QLatin1String("FYZ")) return TreePopup::FavoriYazarMakale;
  if (type == QLatin1String("gazete")) return TreePopup::Gazete;
  if (type == QLatin1String("Fgazete")) return TreePopup::FavoriGazete;
  return TreePopup::None;
}

bool isArticle(const TreeNode* node) {
  return node != nullptr && GetTagValue(node->tag(), QStringLiteral("id")).startsWith(QLatin1Char('g'));
}

QString articleUrl(const TreeNode* node, const DirectoryDocument* doc) {
  if (!isArticle(node) || doc == nullptr) return {};
  const QByteArray id = GetTagValue(node->tag(), QStringLiteral("id")).toUtf8();
  const Item* item = doc->item(std::string_view(id.constData(), static_cast<size_t>(id.size())));
  return item == nullptr ? QString() : text(item->u);
}

}  // namespace turnavi::directory
