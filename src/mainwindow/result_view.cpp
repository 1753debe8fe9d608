// The result view; see result_view.h.
#include "mainwindow/result_view.h"

#include <QAction>
#include <QMenu>

#include "mainwindow/prompts.h"
#include "mainwindow/result_list.h"
#include "search/link_export.h"

namespace turnavi::mainwindow {

const QStringList kExportFilters{
    QStringLiteral("HTML dosyası (*.htm *.html)"),
    QStringLiteral("Tab ile ayrılmış (*.txt)"),
    QStringLiteral("Excel Virgül ile ayrılmış (*.csv)"),
};

ResultView::ResultView(QWidget* pane, ResultModel* model, QMenu* popups, UserPrompts& prompts, QWidget* dialogParent)
    : QObject(pane), prompts_(prompts), dialogParent_(dialogParent) {
  list_ = new ResultList(pane, model);
  connect(list_, &ResultList::openRequested, this, [this](const QString& url) { emit openRequested(url, false); });
  connect(list_, &ResultList::contextMenuRequested, this, [this](const QPoint& pos) { pResults_->popup(pos); });

  pResults_ = popups->addMenu(QStringLiteral("Results"));
  pResults_->setObjectName(QStringLiteral("pResults"));
  QAction* open = pResults_->addAction(QStringLiteral("Linki aç"));
  open->setObjectName(QStringLiteral("mnuOpenLink"));
  QAction* openNew = pResults_->addAction(QStringLiteral("Linki yeni pencerede aç"));
  openNew->setObjectName(QStringLiteral("mnuOpenLinkNewWindow"));
  connect(open, &QAction::triggered, this, [this] { openSelectedResult(false); });
  connect(openNew, &QAction::triggered, this, [this] { openSelectedResult(true); });
}

void ResultView::openSelectedResult(bool newWindow) {
  const auto row = list_->selectedRow();
  emit openRequested(row ? row->url : QString(), newWindow);
}

void ResultView::ExportLinks(int scope) {
  exportScope_ = scope;
  const auto choice = prompts_.askSaveFile(dialogParent_, kExportFilters, 2);
  if (!choice || choice->fileName.isEmpty()) return;
  // A name typed without an extension gets the chosen type's.
  const QString fileName = exportFileName(choice->fileName, choice->type);
  QString error;
  // The rows the list shows (the filter applies), in its order.
  switch (choice->type) {
    case 1:
      prompts_.message(dialogParent_, QStringLiteral("Henüz HTML olarak kayıt yapılamıyor. Özür dileriz"));
      return;
    case 2:
      error = SaveLinksAsText(fileName, QStringLiteral("\t"), list_->rows(), exportScope_);
      break;
    case 3:
      error = SaveLinksAsText(fileName, QStringLiteral(","), list_->rows(), exportScope_);
      break;
    default:
      return;
  }
  if (!error.isEmpty()) prompts_.error(dialogParent_, error);
}

}  // namespace turnavi::mainwindow
