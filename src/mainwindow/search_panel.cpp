// The search panel; see search_panel.h.
#include "mainwindow/search_panel.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "mainwindow/search_progress.h"

namespace turnavi::mainwindow {

SearchPanel::SearchPanel(QAbstractItemModel* engines, QAction* search, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("frameArama"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);

  auto* row = new QHBoxLayout;
  txtAra_ = new QLineEdit(this);
  txtAra_->setObjectName(QStringLiteral("txtAra"));
  txtAra_->setPlaceholderText(QStringLiteral("Aranacak kelimeler"));
  // Room for a query of a few words at least: the left pane is never made narrower
  // than the panel's least width, which this is part of.
  fitQueryBox();
  txtAra_->installEventFilter(this);
  // Alt+R: Alt+A opens the "Araçlar" menu.
  cmdAra_ = new QPushButton(QStringLiteral("A&ra"), this);
  cmdAra_->setObjectName(QStringLiteral("cmdAra"));
  row->addWidget(txtAra_, 1);
  row->addWidget(cmdAra_);
  layout->addLayout(row);
  // Enter in the query box runs the search command, whether or not the button is
  // enabled.
  connect(txtAra_, &QLineEdit::returnPressed, this, &SearchPanel::searchRequested);
  connect(cmdAra_, &QPushButton::clicked, this, &SearchPanel::searchRequested);
  // The button is enabled while the command is.
  cmdAra_->setEnabled(search->isEnabled());
  connect(search, &QAction::changed, cmdAra_, [this, search] { cmdAra_->setEnabled(search->isEnabled()); });

  const char* captions[3] = {"Butun Kelimeleri ara", "Herhangi biri", "Tam sırasıyla ara"};
  for (int i = 0; i < 3; ++i) {
    optAND_[i] = new QRadioButton(QString::fromUtf8(captions[i]), this);
    optAND_[i]->setObjectName(QStringLiteral("optAND%1").arg(i));
    layout->addWidget(optAND_[i]);
  }
  optAND_[0]->setChecked(true);
  optAND_[2]->hide();  // the ordered mode is never offered

  label1_ = new QLabel(QStringLiteral("Motor başına sonuç adedi"), this);
  label1_->setObjectName(QStringLiteral("Label1"));
  layout->addWidget(label1_);
  comboResultNum_ = new QComboBox(this);
  comboResultNum_->setObjectName(QStringLiteral("ComboResultNum"));
  comboResultNum_->setEditable(false);
  layout->addWidget(comboResultNum_);

  tvSearchEngines_ = new QTreeView(this);
  tvSearchEngines_->setObjectName(QStringLiteral("tvSearchEngines"));
  tvSearchEngines_->setModel(engines);
  tvSearchEngines_->setHeaderHidden(true);
  tvSearchEngines_->setRootIsDecorated(false);
  tvSearchEngines_->setUniformRowHeights(true);
  layout->addWidget(tvSearchEngines_, 1);
}

QRadioButton* SearchPanel::optAND(int i) const { return (i >= 0 && i < 3) ? optAND_[i] : nullptr; }

void SearchPanel::fillResultNumbers() {
  comboResultNum_->clear();
  comboResultNum_->addItems({QStringLiteral("10"), QStringLiteral("20"), QStringLiteral("30"), QStringLiteral("40")});
  comboResultNum_->setCurrentIndex(0);
}

SearchRequest SearchPanel::searchRequest(const QStringList& checkedEngines) const {
  SearchRequest request;
  request.text = txtAra_->text();
  request.hitsPerEngine = comboResultNum_->currentText().toInt();
  int selected = 0;
  for (int i = 0; i < 3; ++i)
    if (optAND_[i]->isChecked()) selected = i;
  request.mode = searchModeForOption(selected);
  request.engines = checkedEngines;
  return request;
}

void SearchPanel::fitQueryBox() {
  txtAra_->setMinimumWidth(kQueryBoxChars * txtAra_->fontMetrics().averageCharWidth() + 8);
}

bool SearchPanel::eventFilter(QObject* watched, QEvent* event) {
  if (watched == txtAra_ && event->type() == QEvent::FontChange) fitQueryBox();
  return QWidget::eventFilter(watched, event);
}

}  // namespace turnavi::mainwindow
