// The application core; see app_core.h.
#include "directory/directory_source.h"
#include "directory/gazeteler_directory.h"
#include "appcore/app_core.h"
#include "appcore/directory_news.h"

#include <QHostAddress>
#include <QUrl>

#include "core/deployment.h"
#include "core/program_data.h"
#include "core/lists_tags.h"
#include "core/settings_keys.h"
#include "core/settings_store.h"
#include "search/engine_loader.h"
#include "search/result_model.h"
#include "search/search_engines.h"
#include "transfer/transfer_channels.h"

namespace turnavi {

namespace {

// The ticked engines' names joined by "|", flushed to disk at once so that the choice
// survives a crash.
void storeTicks(SettingsStore& store, const QStringList& checked) {
  store.write(turnavi::settings::kEngines, checked.join(kListSeparator));
  store.sync();
}

}  // namespace

AppCore::AppCore(SettingsStore& store, AppCoreOptions options, QObject* parent)
    : QObject(parent),
      store_(store),
      options_(std::move(options)),
      channels_(std::make_unique<transfer::TransferChannels>(this)),
      engines_(std::make_unique<SearchEngineModel>()),
      results_(std::make_unique<ResultModel>()),
      session_(std::make_unique<SearchSession>(*engines_, results_.get())) {
  connect(session_.get(), &SearchSession::finished, this, [this] {
    emit searchFinished(session_->failureText());
    endBusy();
  });
}

AppCore::~AppCore() {
  news_.reset();
  directory_.reset();
  // The session stops its engines before the engines and their channels go.
  session_.reset();
  engines_.reset();
}

QStringList AppCore::loadEngines(bool firstRun) {
  // Development mode: https requests reach the sample pages of the local test server.
  if (options_.developmentMode) {
    const QUrl devServer(QStringLiteral("http://") + turnavi::deployment::devServerHost);
    channels_->RouteSecureToFixtures(QHostAddress::LocalHost, static_cast<quint16>(devServer.port(8080)));
  }
  const std::vector<EngineDocument> documents = engineDocuments();
  const EngineLoadReport report =
      LoadSearchEngines(*engines_, *channels_, documents, firstRun, store_.read(turnavi::settings::kEngines),
                        store_.read(turnavi::settings::kFileAccessEngines));
  if (firstRun) storeTicks(store_, engines_->checkedNames());
  if (!engineTicksWatched_) {
    engineTicksWatched_ = true;
    connect(engines_.get(), &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex&, const QModelIndex&, const QList<int>& roles) {
              if (roles.isEmpty() || roles.contains(Qt::CheckStateRole))
                storeTicks(store_, engines_->checkedNames());
            });
  }
  // What the loader left out or could not compile: everything in development mode; the
  // problems of the user's own engine files in every mode (the user put them there and
  // would otherwise never learn why an engine is missing).
  return options_.developmentMode ? report.problems : report.userProblems;
}

std::vector<EngineDocument> AppCore::engineDocuments() const {
  // A given document replaces every document of the run mode.
  return options_.searchEnginesText.isEmpty()
             ? SearchEngineDocuments(options_.developmentMode)
             : std::vector<EngineDocument>{{options_.searchEnginesText, QString(), true}};
}

directory::GazetelerDirectory& AppCore::directory() {
  if (!directory_) directory_ = std::make_unique<directory::GazetelerDirectory>(store_);
  return *directory_;
}

std::unique_ptr<directory::DirectorySource> AppCore::makeDirectorySource(const QString& dataFolder) {
  return directory::makeDirectorySource(store_, options_.developmentMode, dataFolder, directoryUrl_, *channels_);
}

DirectoryNews& AppCore::directoryNews() {
  if (!news_) {
    newsClock_ = std::make_unique<SystemWatchClock>();
    news_ = std::make_unique<DirectoryNews>(directory(), store_, *newsClock_,
                                            [this] { return makeDirectorySource(ProgramDataFolder()); });
  }
  return *news_;
}

bool AppCore::search(const SearchRequest& request) {
  if (!session_->asksAnEngine(request)) return false;
  // A search started again while one runs ends once: one busy period for both.
  const bool again = session_->isRunning();
  if (!again) beginBusy();
  emit searchStarted(request);
  const bool started = session_->start(request);
  if (!started && !again) endBusy();
  return started;
}

void AppCore::cancelSearch() { session_->exitSearch(); }

bool AppCore::isSearching() const { return session_->isRunning(); }

QString AppCore::failureText() const { return session_->failureText(); }

void AppCore::beginBusy() {
  if (++busy_ == 1) emit busyChanged(true);
}

void AppCore::endBusy() {
  if (busy_ == 0) return;
  if (--busy_ == 0) emit busyChanged(false);
}

void AppCore::noteBusy(bool busy) {
  if (busy)
    beginBusy();
  else
    endBusy();
}

}  // namespace turnavi
