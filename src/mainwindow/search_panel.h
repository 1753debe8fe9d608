// The search panel (frameArama) on the left pane's "Arama" page: the query box
// (txtAra) and the search button (cmdAra), the modes (optAND0..2), the hits per engine
// (ComboResultNum) and the engine list with its ticks (tvSearchEngines). It makes the
// SearchRequest the search command runs; it neither runs searches nor reads the core.
#pragma once

#include <QWidget>

#include "search/search_session.h"

class QAbstractItemModel;
class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeView;

namespace turnavi::mainwindow {

class SearchPanel : public QWidget {
  Q_OBJECT
 public:
  // The query box is never narrower than this many average characters.
  static constexpr int kQueryBoxChars = 20;

  // `engines`: the engine model the list shows; `search`: the window's search command,
  // whose enabled state the button follows.
  SearchPanel(QAbstractItemModel* engines, QAction* search, QWidget* parent = nullptr);

  QLineEdit* txtAra() const { return txtAra_; }
  QPushButton* cmdAra() const { return cmdAra_; }
  QRadioButton* optAND(int i) const;
  QComboBox* ComboResultNum() const { return comboResultNum_; }
  QTreeView* tvSearchEngines() const { return tvSearchEngines_; }

  // The load's values: hits per engine 10, 20, 30 or 40, the first chosen.
  void fillResultNumbers();
  // What the panel asks for: the typed text, hits per engine, the mode and the ticked
  // engines (`checkedEngines`, in the model's order).
  SearchRequest searchRequest(const QStringList& checkedEngines) const;

 signals:
  // The search button was clicked or Enter pressed in the query box. Enter runs the
  // command even while the button is disabled (a search started again).
  void searchRequested();

 protected:
  // The query box's least width follows its font (a desktop font or scale changed
  // while the program runs).
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void fitQueryBox();

  QLineEdit* txtAra_ = nullptr;
  QPushButton* cmdAra_ = nullptr;
  QRadioButton* optAND_[3] = {};
  QLabel* label1_ = nullptr;
  QComboBox* comboResultNum_ = nullptr;
  QTreeView* tvSearchEngines_ = nullptr;
};

}  // namespace turnavi::mainwindow
