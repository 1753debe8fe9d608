#include "mainwindow/gazeteler_tree.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyledItemDelegate>

#include <functional>

#include "directory/directory_model.h"
#include "directory/gazeteler_directory.h"

namespace turnavi::mainwindow {

using directory::DirectoryTreeModel;
using directory::TreePopup;
using directory::TreeNode;

namespace {

constexpr int kIconSide = 16;

QPixmap canvas() {
  QPixmap pm(kIconSide, kIconSide);
  pm.fill(Qt::transparent);
  return pm;
}

// A sheet of paper with text lines; `open` draws it unfolded.
QIcon paper(const QColor& ink, bool open) {
  QPixmap pm = canvas();
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(70, 70, 70), 1));
  p.setBrush(QColor(250, 250, 245));
  if (open) {
    p.drawRect(QRectF(0.5, 3.5, 7, 10));
    p.drawRect(QRectF(7.5, 3.5, 7, 10));
  } else {
    p.drawRect(QRectF(2.5, 1.5, 11, 13));
  }
  p.setPen(QPen(ink, 1));
  for (int y = 6; y <= 11; y += 2) {
    if (open) {
      p.drawLine(2, y, 6, y);
      p.drawLine(9, y, 13, y);
    } else {
      p.drawLine(4, y, 12, y);
    }
  }
  if (!open) p.fillRect(QRect(4, 3, 8, 2), ink);
  return QIcon(pm);
}

QIcon folder(bool open) {
  QPixmap pm = canvas();
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(150, 110, 20), 1));
  p.setBrush(QColor(240, 200, 90));
  p.drawRect(QRectF(1.5, 4.5, 13, 9));
  p.drawRect(QRectF(1.5, 2.5, 5, 2));
  if (open) {
    p.setBrush(QColor(252, 226, 140));
    QPainterPath flap;
    flap.moveTo(3.5, 7.5);
    flap.lineTo(15.5, 7.5);
    flap.lineTo(13.5, 13.5);
    flap.lineTo(1.5, 13.5);
    flap.closeSubpath();
    p.drawPath(flap);
  }
  return QIcon(pm);
}

// A stack of cards (groups and the favourite newspapers).
QIcon stack() {
  QPixmap pm = canvas();
  QPainter p(&pm);
  p.setPen(QPen(QColor(40, 70, 120), 1));
  for (int i = 2; i >= 0; --i) {
    p.setBrush(i == 0 ? QColor(120, 160, 220) : QColor(170, 195, 235));
    p.drawRect(QRect(1 + 2 * i, 6 - 2 * i, 10, 8));
  }
  return QIcon(pm);
}

// A head and shoulders; `many` draws two people (the favourite columnists).
QIcon person(bool many) {
  QPixmap pm = canvas();
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  auto one = [&p](double x, const QColor& c) {
    p.setPen(QPen(c.darker(160), 1));
    p.setBrush(c);
    p.drawEllipse(QRectF(x + 2, 1.5, 5, 5));
    p.drawRoundedRect(QRectF(x, 7.5, 9, 7), 3, 3);
  };
  if (many) {
    one(6, QColor(120, 170, 120));
    one(0.5, QColor(90, 150, 210));
  } else {
    one(3.5, QColor(90, 150, 210));
  }
  return QIcon(pm);
}

// Shows the node's picture, or its selected picture while it is selected. An article
// without an address is drawn in the disabled text colour: it opens nothing.
class ImageDelegate : public QStyledItemDelegate {
 public:
  ImageDelegate(std::function<bool(const QModelIndex&)> withoutAddress, QObject* parent)
      : QStyledItemDelegate(parent), withoutAddress_(std::move(withoutAddress)) {}

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    if (withoutAddress_ && withoutAddress_(index)) {
      const QColor grey = option->palette.color(QPalette::Disabled, QPalette::Text);
      option->palette.setColor(QPalette::Text, grey);
      option->palette.setColor(QPalette::HighlightedText, grey);
      option->font.setItalic(true);
    }
    // New since the last visit: the article, and the branches that hold one, in bold.
    if (index.data(DirectoryTreeModel::NewRole).toBool()) option->font.setBold(true);
    const bool selected = option->state & QStyle::State_Selected;
    const QString key =
        index.data(selected ? DirectoryTreeModel::SelectedImageRole : DirectoryTreeModel::ImageRole).toString();
    const QIcon icon = GazetelerImageList().value(key);
    if (icon.isNull()) return;
    option->icon = icon;
    option->features |= QStyleOptionViewItem::HasDecoration;
    option->decorationSize = QSize(kIconSide, kIconSide);
  }

 private:
  std::function<bool(const QModelIndex&)> withoutAddress_;
};

}  // namespace

const QHash<QString, QIcon>& GazetelerImageList() {
  static const QHash<QString, QIcon> images = [] {
    QHash<QString, QIcon> h;
    h.insert(QStringLiteral("deste"), stack());
    h.insert(QStringLiteral("gazete"), paper(QColor(40, 40, 40), false));
    h.insert(QStringLiteral("gazeteopen"), paper(QColor(40, 40, 40), true));
    h.insert(QStringLiteral("bolum"), folder(false));
    h.insert(QStringLiteral("bolumo"), folder(true));
    h.insert(QStringLiteral("yazar"), person(false));
    h.insert(QStringLiteral("yazarlar"), person(true));
    h.insert(QStringLiteral("makale"), paper(QColor(160, 40, 40), false));
    return h;
  }();
  return images;
}

GazetelerTreeView::GazetelerTreeView(directory::GazetelerDirectory& directory, QWidget* parent)
    : QTreeView(parent), directory_(directory) {
  setObjectName(QStringLiteral("tvGazeteler"));
  setModel(directory_.model());
  setHeaderHidden(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setUniformRowHeights(true);
  setItemDelegate(new ImageDelegate(
      [this](const QModelIndex& index) { return articleWithoutAddress(directory_.model()->nodeAt(index)); }, this));

  pmnuYazarMakale_ = makeMenu(QStringLiteral("pmnuYazarMakale"), QStringLiteral("Yazar"),
                              QStringLiteral("mnuYazarAddToFavorite"), QStringLiteral("Favorilere Ekle"),
                              &GazetelerTreeView::mnuYazarAddToFavorite_Click);
  pmnuFavoriYazarMakale_ = makeMenu(QStringLiteral("pmnuFavoriYazarMakale"), QStringLiteral("Favori Yazarlar"),
                                    QStringLiteral("mnuFavoriYazarRemoveFavorite"),
                                    QStringLiteral("Favorilerden kaldır"),
                                    &GazetelerTreeView::mnuFavoriYazarRemoveFavorite_Click);
  pmnuGazete_ = makeMenu(QStringLiteral("pmnuGazete"), QStringLiteral("gazetepopup"),
                         QStringLiteral("mnuGazeteAddToFavorite"), QStringLiteral("Favorilere Ekle"),
                         &GazetelerTreeView::mnuGazeteAddToFavorite_Click);
  pmnuFavoriGazete_ = makeMenu(QStringLiteral("pmnuFavoriGazete"), QStringLiteral("FavoriGazetePopup"),
                               QStringLiteral("mnuRemoveFavoriteGazete"), QStringLiteral("Favorilerden Kaldır"),
                               &GazetelerTreeView::mnuRemoveFavoriteGazete_Click);

  // The tree's own expansion gestures during a click stand for that click's toggle.
  auto noteGesture = [this] {
    if (buttonDown_) gestured_ = true;
  };
  connect(this, &QTreeView::expanded, this, noteGesture);
  connect(this, &QTreeView::collapsed, this, noteGesture);
}

QMenu* GazetelerTreeView::makeMenu(const QString& objectName, const QString& title, const QString& itemName,
                                   const QString& itemText, void (GazetelerTreeView::*command)()) {
  auto* menu = new QMenu(title, this);
  menu->setObjectName(objectName);
  QAction* item = menu->addAction(itemText);
  item->setObjectName(itemName);
  connect(item, &QAction::triggered, this, command);
  return menu;
}

QMenu* GazetelerTreeView::popupMenu(TreePopup kind) const {
  switch (kind) {
    case TreePopup::YazarMakale: return pmnuYazarMakale_;
    case TreePopup::FavoriYazarMakale: return pmnuFavoriYazarMakale_;
    case TreePopup::Gazete: return pmnuGazete_;
    case TreePopup::FavoriGazete: return pmnuFavoriGazete_;
    case TreePopup::None: break;
  }
  return nullptr;
}

bool GazetelerTreeView::articleWithoutAddress(const TreeNode* node) const {
  if (!directory::isArticle(node)) return false;
  const auto doc = directory_.GazetelerDocument();
  return directory::articleUrl(node, doc.get()).isEmpty();
}

TreeNode* GazetelerTreeView::selectedNode() const {
  if (selectionModel() == nullptr) return nullptr;
  const QModelIndexList selected = selectionModel()->selectedIndexes();
  if (selected.isEmpty()) return nullptr;
  return directory_.model()->nodeAt(selected.first());
}

void GazetelerTreeView::handleMouseUp(Qt::MouseButton button, const QPoint& globalPos, bool toggle) {
  TreeNode* node = selectedNode();
  if (node == nullptr) return;
  if (button == Qt::RightButton) {
    if (QMenu* menu = popupMenu(directory::popupFor(node))) {
      lastPopup_ = menu;
      menu->popup(globalPos);
    }
    return;
  }
  if (directory::isArticle(node)) {
    // An article without an address opens nothing (it is drawn as such).
    const auto doc = directory_.GazetelerDocument();
    const QString url = directory::articleUrl(node, doc.get());
    if (!url.isEmpty()) emit openArticle(url);
  }
  if (!toggle) return;
  // openArticle may have changed the tree's surroundings, not the tree itself; the
  // node is looked up again all the same.
  const QModelIndex index = directory_.model()->indexOf(selectedNode());
  if (index.isValid()) setExpanded(index, !isExpanded(index));
}

void GazetelerTreeView::keyPressEvent(QKeyEvent* event) {
  const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
  const int key = event->key();
  if (plain && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) && selectedNode()) {
    handleMouseUp(Qt::LeftButton, QPoint());
    event->accept();
    return;
  }
  QTreeView::keyPressEvent(event);
}

void GazetelerTreeView::contextMenuEvent(QContextMenuEvent* event) {
  // The mouse's right button acts on its release (handleMouseUp); the keyboard's menu
  // key and Shift+F10 open the selected node's menu under its row.
  if (event->reason() != QContextMenuEvent::Keyboard) {
    event->accept();
    return;
  }
  const QModelIndex index = directory_.model()->indexOf(selectedNode());
  if (!index.isValid()) return;
  scrollTo(index);
  const QRect row = visualRect(index);
  handleMouseUp(Qt::RightButton, viewport()->mapToGlobal(QPoint(row.left(), row.bottom())));
  event->accept();
}

void GazetelerTreeView::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) {
    selectNodeUnder(event->position().toPoint());
    event->accept();
    return;
  }
  buttonDown_ = true;
  gestured_ = false;
  notePress(event->position().toPoint());
  QTreeView::mousePressEvent(event);
}

void GazetelerTreeView::notePress(const QPoint& viewportPos) {
  // The node the click is on, and whether it is on its branch arrow (the indentation
  // left of the node's text), where the click only opens or closes that node.
  const QModelIndex index = indexAt(viewportPos);
  pressed_ = index;
  pressedOnBranch_ = index.isValid() && viewportPos.x() < visualRect(index).left();
}

void GazetelerTreeView::selectNodeUnder(const QPoint& viewportPos) {
  // The right button acts on what it is over: the node under the mouse becomes the
  // selected one before its menu opens (over empty space the selection stays).
  const QModelIndex index = indexAt(viewportPos);
  if (index.isValid() && selectionModel() != nullptr)
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
}

void GazetelerTreeView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) {
    selectNodeUnder(event->position().toPoint());
    event->accept();
    return;
  }
  buttonDown_ = true;
  gestured_ = false;
  notePress(event->position().toPoint());
  QTreeView::mouseDoubleClickEvent(event);
}

void GazetelerTreeView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::RightButton) QTreeView::mouseReleaseEvent(event);
  const bool gestured = gestured_;
  buttonDown_ = false;
  gestured_ = false;
  if (event->button() != Qt::RightButton) {
    // Only a click on a node's text or picture acts on the selected node (which that
    // press selected): a click on another node's arrow, on empty space, or released
    // over another node than it was pressed on, leaves the selected article alone.
    const QModelIndex released = indexAt(event->position().toPoint());
    const bool onPressedNode = pressed_.isValid() && released == QModelIndex(pressed_);
    const bool onBranch = pressedOnBranch_;
    pressed_ = QPersistentModelIndex();
    pressedOnBranch_ = false;
    if (!onPressedNode || onBranch) return;
  }
  handleMouseUp(event->button(), event->globalPosition().toPoint(), !gestured);
}

void GazetelerTreeView::mnuGazeteAddToFavorite_Click() { directory_.GazeteAddToFavorite(selectedNode()); }
void GazetelerTreeView::mnuRemoveFavoriteGazete_Click() { directory_.RemoveFavoriteGazete(selectedNode()); }
void GazetelerTreeView::mnuYazarAddToFavorite_Click() { directory_.YazarAddToFavorite(selectedNode()); }
void GazetelerTreeView::mnuFavoriYazarRemoveFavorite_Click() {
  directory_.FavoriYazarRemoveFavorite(selectedNode());
}

}  // namespace turnavi::mainwindow
