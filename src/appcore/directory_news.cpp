// New articles marked and the background refresh of the newspapers directory; see
// directory_news.h.
#include "appcore/directory_news.h"

#include "core/settings_keys.h"
#include "core/settings_store.h"
#include "directory/directory_source.h"
#include "directory/favorites.h"
#include "directory/gazeteler_directory.h"
#include "search/saved_searches.h"

namespace turnavi {

namespace {
const QString kScheduleName = QStringLiteral("gazeteler");
}  // namespace

int directoryRefreshHours(const SettingsStore& settings) {
  bool ok = false;
  const int hours = settings.read(settings::kDirectoryRefreshHours).trimmed().toInt(&ok);
  return ok && hours >= kWatchMinHours && hours <= kWatchMaxHours ? hours : 0;
}

DirectoryNews::DirectoryNews(directory::GazetelerDirectory& directory, SettingsStore& settings, WatchClock& clock,
                             SourceFactory makeSource, const QString& storePath, QObject* parent)
    : QObject(parent),
      directory_(directory),
      settings_(settings),
      clock_(clock),
      makeSource_(std::move(makeSource)),
      store_(storePath),
      scheduler_(clock),
      lastDownload_(clock.now()) {
  connect(&directory_, &directory::GazetelerDirectory::built, this, &DirectoryNews::onBuilt);
  connect(&directory_, &directory::GazetelerDirectory::refused, this, &DirectoryNews::onRefused);
  connect(&scheduler_, &WatchScheduler::due, this, [this] { refreshNow(); });
}

DirectoryNews::~DirectoryNews() {
  // The source leaves its channels before anything else goes.
  source_.reset();
}

void DirectoryNews::readSchedule() {
  everyHours_ = directoryRefreshHours(settings_);
  plan();
}

void DirectoryNews::plan() {
  if (everyHours_ == 0) {
    scheduler_.setWatches({});
    return;
  }
  scheduler_.setWatches({WatchTiming{kScheduleName, everyHours_, lastDownload_}});
}

QDateTime DirectoryNews::nextRefresh() const { return everyHours_ == 0 ? QDateTime() : scheduler_.nextDue(); }

bool DirectoryNews::refreshNow() {
  if (foreground_ || refreshing() || directory_.building() || !makeSource_) return false;
  source_ = makeSource_();
  if (!source_) return false;
  connect(source_.get(), &directory::DirectorySource::finished, this,
          [this](std::shared_ptr<const directory::DirectoryDocument> doc, const QString&, const QString&) {
            dropSource();
            if (directory_.BuildGazetelerTreeFrom(std::move(doc)))
              backgroundBuild_ = true;
            else
              endRefresh();
          });
  connect(source_.get(), &directory::DirectorySource::failed, this, [this](const QString& reason, const QString&) {
    dropSource();
    endRefresh();
    emit refreshFailed(reason);
  });
  source_->start();
  return true;
}

void DirectoryNews::dropSource() {
  // Called from the source's own signal: it goes once that signal is over.
  if (source_) source_.release()->deleteLater();
}

void DirectoryNews::endRefresh() {
  backgroundBuild_ = false;
  lastDownload_ = clock_.now();
  plan();
}

void DirectoryNews::noteForegroundDownload(bool running) {
  foreground_ = running;
  if (running) {
    // The user's download wins: the background one is dropped unheard.
    if (source_) {
      source_->cancel();
      source_.reset();
    }
    return;
  }
  lastDownload_ = clock_.now();
  plan();
}

void DirectoryNews::onRefused() {
  if (backgroundBuild_) endRefresh();
}

void DirectoryNews::onBuilt() {
  const bool background = std::exchange(backgroundBuild_, false);
  if (background) endRefresh();
  const std::shared_ptr<const directory::DirectoryDocument> doc = directory_.GazetelerDocument();
  if (!doc) return;
  const SeenArticleStore::Contents seen = store_.read();
  if (!seen.problem.isEmpty()) tell(seen.problem);
  const QSet<QString> fresh = newArticleIds(*doc, seen.seenSet(), seen.visitedBefore);
  directory_.model()->setNewArticles(fresh);
  shownKeys_ = articleAddressKeys(*doc);
  visitPending_ = true;
  // The first directory ever is what there is, not news: it is the first visit.
  if (!seen.visitedBefore) {
    record();
    return;
  }
  if (!background) return;
  QVector<FavoriteArticle> told;
  for (const FavoriteArticle& a : favoriteArticles(*doc, fresh, directory::readFavoriteLists(settings_)))
    if (!announced_.contains(a.id)) told.append(a);
  if (told.isEmpty()) return;
  for (const FavoriteArticle& a : told) announced_.insert(a.id);
  emit favoriteArticlesArrived(told);
}

void DirectoryNews::visited() {
  if (visitPending_) record();
}

void DirectoryNews::record() {
  QString message;
  if (store_.recordVisit(shownKeys_, clock_.now(), &message)) visitPending_ = false;
  tell(message);
}

void DirectoryNews::tell(const QString& text) {
  if (text.isEmpty() || text == toldProblem_) return;
  toldProblem_ = text;
  emit storeProblem(text);
}

}  // namespace turnavi
