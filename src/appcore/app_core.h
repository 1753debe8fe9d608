// The application core: the program's services, without widgets. It owns the transfer
// channels (InetPool and InetSearch), the engine model and its loading, the result
// model and the search session, and the program's busy state. Start-up makes one and
// hands it to the main window and the tray; tests build it without a window.
//
//   AppCore core(store, {developmentMode});
//   const QStringList problems = core.loadEngines(firstRun);  // fixture route, engines, ticks
//   connect(&core, &AppCore::busyChanged, ...);               // the busy animation
//   connect(&core, &AppCore::searchStarted, ...);             // disable the search command
//   connect(&core, &AppCore::searchFinished, ...);            // enable it, show the failure line
//   core.search(request);
//
// Searches and the directory download can overlap: the core counts the busy periods and
// says busyChanged(true) when the first begins and busyChanged(false) when the last ends.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

#include "search/engine_loader.h"
#include "search/search_session.h"

namespace turnavi {

class DirectoryNews;
class ResultModel;
class SearchEngineModel;
class SystemWatchClock;
class SettingsStore;
namespace transfer {
class TransferChannels;
}
namespace directory {
class DirectorySource;
class GazetelerDirectory;
}  // namespace directory

struct AppCoreOptions {
  bool developmentMode = false;
  // The engine document text; empty means the documents of the run mode.
  QString searchEnginesText;
};

class AppCore : public QObject {
  Q_OBJECT
 public:
  explicit AppCore(SettingsStore& store, AppCoreOptions options = {}, QObject* parent = nullptr);
  ~AppCore() override;

  SettingsStore& settings() { return store_; }
  bool developmentMode() const { return options_.developmentMode; }
  transfer::TransferChannels& channels() { return *channels_; }
  SearchEngineModel& engines() { return *engines_; }
  // The hits of the searches: the model the result list shows.
  ResultModel& results() { return *results_; }
  SearchSession& session() { return *session_; }

  // The newspapers directory: its tree model, favourites and builds (made at the first
  // use), and the address of the server's directory document.
  directory::GazetelerDirectory& directory();
  void setDirectoryUrl(const QString& url) { directoryUrl_ = url; }
  QString directoryUrl() const { return directoryUrl_; }
  // A new source for one directory download, the one the settings choose (the server's
  // document at directoryUrl(), or the feed list); `dataFolder` holds the shipped feed list.
  std::unique_ptr<directory::DirectorySource> makeDirectorySource(const QString& dataFolder);
  // The directory's new articles and its refresh in the background (made at the first
  // use, on the computer's clock, downloading from the source the settings choose).
  DirectoryNews& directoryNews();

  // The load of the services: in development mode https requests reach the sample pages
  // of the local test server; the engines of the run mode (or of the options' document)
  // with their channels and script hosts; the ticks, stored at once on the first run and
  // whenever they change, so that they survive an end without a normal close. Gives the
  // problems the user is shown: every one in development mode, those of the user's own
  // engine files in every mode.
  QStringList loadEngines(bool firstRun);
  // The engine documents loadEngines reads (the run mode's, or the options' one).
  std::vector<EngineDocument> engineDocuments() const;

  // The search command. A request that names no engine starts nothing and gives false
  // (the caller tells the user where engines are chosen). A search started again while
  // one runs is one busy period with it.
  bool search(const SearchRequest& request);
  // Ends the running search (what had arrived is kept); nothing when none runs.
  void cancelSearch();
  bool isSearching() const;
  // The failure line of the last search that ended (empty while none failed).
  QString failureText() const;

  // Busy periods: a search, a directory download.
  void beginBusy();
  void endBusy();
  bool isBusy() const { return busy_ > 0; }

 public slots:
  // beginBusy for true, endBusy for false: for the busyChanged signals of other parts.
  void noteBusy(bool busy);

 signals:
  void busyChanged(bool busy);
  // A search has started with `request`.
  void searchStarted(const turnavi::SearchRequest& request);
  // The search has ended; the result model holds its hits, sorted.
  void searchFinished(const QString& failureText);

 private:
  SettingsStore& store_;
  AppCoreOptions options_;
  std::unique_ptr<transfer::TransferChannels> channels_;
  std::unique_ptr<SearchEngineModel> engines_;
  QString directoryUrl_;
  std::unique_ptr<ResultModel> results_;
  std::unique_ptr<SearchSession> session_;
  std::unique_ptr<directory::GazetelerDirectory> directory_;
  std::unique_ptr<SystemWatchClock> newsClock_;
  std::unique_ptr<DirectoryNews> news_;
  int busy_ = 0;
  bool engineTicksWatched_ = false;
};

}  // namespace turnavi
