// tvGazeteler: the newspapers tree of the left pane. It shows the directory's tree
// model with the pictures of GazetelerImageList and acts on the release of a mouse
// button, always on the node the tree reports as selected:
//   left (any button but the right): an article asks to be opened (openArticle), then
//     the node opens or closes;
//   right: the pop-up menu of the node's type, at the pointer. A right press does not
//     move the selection.
// From the keyboard, Enter, Return or Space on the selected node does what a left click
// does, and the menu key or Shift+F10 opens its pop-up menu under its row.
// The tree's own gestures (the branch arrow, a double click) count as the click's
// toggle: a click whose press already opened or closed the node does not toggle it
// back on release. A left click acts only when pressed and released on one node's text
// or picture: a click on a branch arrow opens or closes that node alone, and one on
// empty space does nothing, whatever node is selected. An article without an address
// is drawn greyed and in italics, and a click on it opens nothing. Articles new since
// the last visit, and the branches that hold them, are drawn in bold.
#pragma once

#include <QHash>
#include <QIcon>
#include <QTreeView>

#include "directory/tree_interaction.h"

class QMenu;

namespace turnavi::directory {
class GazetelerDirectory;
class TreeNode;
}  // namespace turnavi::directory

namespace turnavi::mainwindow {

// The pictures behind the tree's image keys ("deste", "gazete", "gazeteopen",
// "bolum", "bolumo", "yazar", "yazarlar", "makale").
const QHash<QString, QIcon>& GazetelerImageList();

class GazetelerTreeView : public QTreeView {
  Q_OBJECT
 public:
  explicit GazetelerTreeView(directory::GazetelerDirectory& directory, QWidget* parent = nullptr);

  // The selected node, or nullptr when none is selected.
  directory::TreeNode* selectedNode() const;

  // The four pop-up menus (sub-menus of the window's hidden "PopUpMenus" menu).
  QMenu* pmnuYazarMakale() const { return pmnuYazarMakale_; }
  QMenu* pmnuFavoriYazarMakale() const { return pmnuFavoriYazarMakale_; }
  QMenu* pmnuGazete() const { return pmnuGazete_; }
  QMenu* pmnuFavoriGazete() const { return pmnuFavoriGazete_; }
  QMenu* popupMenu(directory::TreePopup kind) const;

  // True for an article node that has no address in the current document.
  bool articleWithoutAddress(const directory::TreeNode* node) const;

  // The menu shown by the last right release (nullptr when none was).
  QMenu* lastPopup() const { return lastPopup_; }

  // MouseUp on the selected node. toggle false: the tree's own gesture already
  // opened or closed a node during this click.
  void handleMouseUp(Qt::MouseButton button, const QPoint& globalPos, bool toggle = true);

 signals:
  // A left release on an article node: show it. url is its address, possibly empty.
  void openArticle(const QString& url);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void selectNodeUnder(const QPoint& viewportPos);
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void notePress(const QPoint& viewportPos);
  QMenu* makeMenu(const QString& objectName, const QString& title, const QString& itemName,
                  const QString& itemText, void (GazetelerTreeView::*command)());
  void mnuGazeteAddToFavorite_Click();
  void mnuRemoveFavoriteGazete_Click();
  void mnuYazarAddToFavorite_Click();
  void mnuFavoriYazarRemoveFavorite_Click();

  directory::GazetelerDirectory& directory_;
  QMenu* pmnuYazarMakale_ = nullptr;
  QMenu* pmnuFavoriYazarMakale_ = nullptr;
  QMenu* pmnuGazete_ = nullptr;
  QMenu* pmnuFavoriGazete_ = nullptr;
  QMenu* lastPopup_ = nullptr;
  // A button is down over the tree, and the tree has expanded or collapsed a node
  // on its own since (the branch arrow, a double click).
  bool buttonDown_ = false;
  bool gestured_ = false;
  // The node under the left press, and whether the press was on its branch arrow.
  QPersistentModelIndex pressed_;
  bool pressedOnBranch_ = false;
};

}  // namespace turnavi::mainwindow
