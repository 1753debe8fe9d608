// The result view; see result_view.h.
#include "mainwindow/result_view.h"

#include <QAction>
#include <QMenu>

#include "mainwindow/prompts.h"
#include "mainwindow/result_list.h"
#include "mainwindow/export_links.h"
#include "search/link_export.h"

namespace turnavi::mainwindow {


// The list goes into `pane`, and this object is a child of `pane` as well, so both go with it.
// `prompts` is kept by reference and must outlive this view.
ResultView::ResultView(QWidget* pane, ResultModel* model, QMenu* popups, UserPrompts& prompts, QWidget* dialogParent)
    : QObject(pane), prompts_(prompts), dialogParent_(dialogParent) {
  list_ = new ResultList(pane, model);
  connect(list_, &ResultList::openRequested, this, [this](const QString& url) { emit openRequested(url, false); });
  // pResults_ is made below; the lambda reads it only when the signal comes, by which time it
  // exists.
  connect(list_, &ResultList::contextMenuRequested, this, [this](const QPoint& pos) { pResults_->popup(pos); });

  pResults_ = popups->addMenu(QStringLiteral("Results"));
  pResults_->setObjectName(QStringLiteral("pResults"));
  QAction* open = pResults_->addAction(QStringLiteral("Linki aç"));
  open->setObjectName(QStringLiteral("mnuOpenLink"));
  QAction* openNew = pResults_->addAction(QStringLiteral("Linki yeni pencerede aç"));
  openNew->setObjectName(QStringLiteral("mnuOpenLinkNewWindow"));
  // Enter and double-click in the list open in the same window; only the menu offers a new window.
  connect(open, &QAction::triggered, this, [this] { openSelectedResult(false); });
  connect(openNew, &QAction::triggered, this, [this] { openSelectedResult(true); });
  QAction* copy = pResults_->addAction(QStringLiteral("Adresi kopyala"));
  copy->setObjectName(QStringLiteral("mnuCopyLink"));
  connect(copy, &QAction::triggered, list_, &ResultList::copySelectedAddress);
}

void ResultView::openSelectedResult(bool newWindow) {
  const auto row = list_->selectedRow();
  emit openRequested(row ? row->url : QString(), newWindow);
}

// Keeps the scope so that ExportScope reports the last one used. Only the rows the filter shows
// are exported.
void ResultView::ExportLinks(int scope, SettingsStore& store, const QString& query) {
  exportScope_ = scope;
  // The rows the list shows (the filter applies), in its order.
  exportLinks(dialogParent_, prompts_, store, list_->rows(), exportScope_, query);
}

}  // namespace turnavi::mainwindow
