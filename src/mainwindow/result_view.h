// The result view: the result list (ListSearchResult) in its pane, the list's context
// menu (pResults: "Linki aç", "Linki yeni pencerede aç", "Adresi kopyala") and the export of the links it
// shows. It asks the window to open an address through openRequested.
#pragma once

#include <QObject>
#include <QStringList>

class QMenu;
class QWidget;

namespace turnavi {
class ResultModel;
class SettingsStore;
}

namespace turnavi::mainwindow {

class ResultList;
class UserPrompts;

class ResultView : public QObject {
  Q_OBJECT
 public:
  // The list goes into `pane` and shows `model`; the context menu is made under
  // `popups` (the window's pop-up menus); dialogs open over `dialogParent`.
  ResultView(QWidget* pane, ResultModel* model, QMenu* popups, UserPrompts& prompts, QWidget* dialogParent);

  ResultList* list() const { return list_; }
  QMenu* pResults() const { return pResults_; }

  // The export commands: all rows, or the checked ones (turnavi::ExportAllRows,
  // ExportCheckedRows), to a file the user chooses (the folder last used is kept in
  // `store`; the file name is suggested from `query`).
  void ExportLinks(int scope, SettingsStore& store, const QString& query);
  int ExportScope() const { return exportScope_; }

 signals:
  void openRequested(const QString& url, bool newWindow);

 private:
  void openSelectedResult(bool newWindow);

  UserPrompts& prompts_;
  QWidget* dialogParent_;
  ResultList* list_ = nullptr;
  QMenu* pResults_ = nullptr;
  int exportScope_ = 1;
};

}  // namespace turnavi::mainwindow
