// The window's side of repeated searching: the query box's completer over the history,
// the "Kayıtlı aramalar" menu (run a saved search with a click, save the search on the
// form, rename, delete, clear the history), and the watched searches that run on their
// schedule while the program runs on engines of their own, telling when they find new
// hits. The window and the tray each put a menu of it in their menus; the window fills
// its search form for a saved search and shows a watch's run with the new hits marked.
//
//   SearchMemory memory(settings, {currentRequest, runRequest, showRun}, window);
//   memory.attachQueryBox(queryBox);
//   menuBar->addMenu(memory.createMenu(menuBar));
//   memory.startWatching(documents, developmentMode, fileAccessEngines);
//   connect(&memory, &SearchMemory::watchFoundNew, tray, ...);   // the balloon
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "search/engine_loader.h"
#include "search/saved_searches.h"
#include "search/search_history.h"
#include "search/watch_runner.h"
#include "search/watch_schedule.h"

class QCompleter;
class QLineEdit;
class QMenu;
class QStringListModel;
class QWidget;

namespace turnavi {
class SettingsStore;
class SearchEngineModel;
namespace transfer {
class TransferChannels;
}
}  // namespace turnavi

namespace turnavi::mainwindow {

// What "Aramayı kaydet" asks: the name, and whether and how often to watch it.
struct SaveSearchChoice {
  QString name;
  bool watched = false;
  int everyHours = 24;
};

class SearchMemory : public QObject {
  Q_OBJECT

 public:
  struct Services {
    // The search the form holds now.
    std::function<SearchRequest()> currentRequest;
    // Fills the form with a saved search and runs it.
    std::function<void(const SearchRequest&)> runRequest;
    // Shows a watch's run in the result list, its new hits marked.
    std::function<void(const WatchRun&)> showRun;
    // The questions; each left empty asks with a dialog.
    std::function<std::optional<SaveSearchChoice>(QWidget* owner, const SaveSearchChoice& initial)> askSave;
    std::function<std::optional<QString>(QWidget* owner, const QString& current)> askNewName;
    // Whether (and how often) a saved search is watched; the name is not changed.
    std::function<std::optional<SaveSearchChoice>(QWidget* owner, const SaveSearchChoice& current)> askWatch;
    std::function<bool(QWidget* owner, const QString& question)> confirm;
    std::function<void(QWidget* owner, const QString& text)> tell;
  };

  SearchMemory(SettingsStore& settings, Services services, QWidget* window,
               const QString& storePath = defaultSavedSearchesPath());
  ~SearchMemory() override;

  // The completer over the history, offered as the user types (Turkish case folding).
  void attachQueryBox(QLineEdit* box);
  // A search was started with this text: the history keeps it (unless it is off).
  void searched(const QString& query);
  // The history was turned on or off in the options.
  void historySettingChanged();
  QStringList history() const { return history_.entries(); }

  // The menu "Kayıtlı aramalar", filled afresh whenever it opens.
  QMenu* createMenu(QWidget* parent);
  // Saves the form's search after asking its name (and whether to watch it).
  void saveCurrentSearch();
  // Turns a saved search's watch on or off, or changes how often it runs, after asking.
  void changeWatch(const SaveSearchChoice& current);

  // Runs the watched searches on their schedule from now on, on engines loaded from
  // `documents` when the first watch falls due.
  void startWatching(std::vector<EngineDocument> documents, bool developmentMode, const QString& fileAccessEngines);
  // Re-reads the watches' schedule from the store (after a change, here or elsewhere).
  void reschedule();
  // The last run that found new hits (for a click on its announcement).
  const std::optional<WatchRun>& lastNewRun() const { return lastNewRun_; }
  // Shows the last run with new hits in the window.
  void showLastNewRun();

  SavedSearchStore& store() { return store_; }
  WatchScheduler* scheduler() const { return scheduler_.get(); }

 signals:
  // A watch found hits it had not shown before.
  void watchFoundNew(const WatchRun& run);
  // The saved searches changed.
  void savedSearchesChanged();

 private:
  void fillMenu(QMenu* menu);
  void refreshCompleter(const QString& typed);
  void runWatch(const QString& name);
  void tell(const QString& text);
  std::optional<SaveSearchChoice> askSave(const SaveSearchChoice& initial);
  std::optional<QString> askNewName(const QString& current);

  SettingsStore& settings_;
  Services services_;
  QPointer<QWidget> window_;
  SearchHistory history_;
  SavedSearchStore store_;
  QCompleter* completer_ = nullptr;
  QStringListModel* completions_ = nullptr;
  QString toldProblem_;

  std::vector<EngineDocument> documents_;
  bool developmentMode_ = false;
  QString fileAccessEngines_;
  bool watching_ = false;
  std::unique_ptr<transfer::TransferChannels> watchChannels_;
  std::unique_ptr<SearchEngineModel> watchEngines_;
  std::unique_ptr<WatchRunner> runner_;
  std::unique_ptr<SystemWatchClock> clock_;
  std::unique_ptr<WatchScheduler> scheduler_;
  std::optional<WatchRun> lastNewRun_;
};

}  // namespace turnavi::mainwindow
