// What is new in the newspapers directory while the program runs. After every build of
// the tree the articles new since the user's last visit are marked in the tree model
// (new_articles.h); when the user looks at the tree (visited()) the shown directory
// becomes the last visit. While the settings ask for it (DirectoryRefreshHours, 1-24;
// off by default) the directory is downloaded again in the background that many hours
// after the last download, and the new articles of favourite newspapers and columnists
// it brings are announced (favoriteArticlesArrived), each article once per run.
//
//   DirectoryNews news(directory, settings, clock, [&] { return core.makeDirectorySource(data); });
//   news.readSchedule();                                  // again when the options change
//   connect(tab, &GazetelerTab::busyChanged, &news, &DirectoryNews::noteForegroundDownload);
//   connect(&news, &DirectoryNews::favoriteArticlesArrived, ...);   // the balloon
//
// A background refresh gives way to the user's own download: it does not start while one
// runs, and one starting cancels it. Before the first visit ever, the first directory
// built is taken as the visit, so that nothing is marked or announced as new then.
#pragma once

#include <QDateTime>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <memory>

#include "appcore/new_articles.h"
#include "search/watch_schedule.h"

namespace turnavi {

class SettingsStore;
namespace directory {
class DirectorySource;
class GazetelerDirectory;
}  // namespace directory

// The hours between background downloads the settings ask for: 1 to 24, or 0 for none
// (off, absent, not a number, out of range).
int directoryRefreshHours(const SettingsStore& settings);

class DirectoryNews : public QObject {
  Q_OBJECT

 public:
  using SourceFactory = std::function<std::unique_ptr<directory::DirectorySource>()>;

  // `clock` and `directory` must outlive this object.
  DirectoryNews(directory::GazetelerDirectory& directory, SettingsStore& settings, WatchClock& clock,
                SourceFactory makeSource, const QString& storePath = defaultSeenArticlesPath(),
                QObject* parent = nullptr);
  ~DirectoryNews() override;

  // Reads the refresh hours from the settings and plans the next background download
  // from the last download (or the start).
  void readSchedule();
  int everyHours() const { return everyHours_; }
  // When the next background download is due; invalid while the refresh is off.
  QDateTime nextRefresh() const;

  // The user looks at the tree: its directory becomes the last visit.
  void visited();
  // A built directory has not been looked at yet.
  bool visitPending() const { return visitPending_; }

  // Starts a background download now; false (nothing started) while one runs, the
  // user's own download runs or a tree is being built.
  bool refreshNow();
  bool refreshing() const { return source_ != nullptr || backgroundBuild_; }

  SeenArticleStore& store() { return store_; }

 public slots:
  // The user's own download began (true) or ended (false).
  void noteForegroundDownload(bool running);

 signals:
  // A background download brought new articles of favourites not announced before.
  void favoriteArticlesArrived(const QVector<turnavi::FavoriteArticle>& articles);
  // A background download failed (a Turkish reason); the tree stays as it was.
  void refreshFailed(const QString& reason);
  // The store of seen articles could not be read or written (Turkish), told once each.
  void storeProblem(const QString& text);

 private:
  void onBuilt();
  void onRefused();
  void endRefresh();
  void dropSource();
  void plan();
  void record();
  void tell(const QString& text);

  directory::GazetelerDirectory& directory_;
  SettingsStore& settings_;
  WatchClock& clock_;
  SourceFactory makeSource_;
  SeenArticleStore store_;
  WatchScheduler scheduler_;
  int everyHours_ = 0;
  QDateTime lastDownload_;
  bool foreground_ = false;
  std::unique_ptr<directory::DirectorySource> source_;
  bool backgroundBuild_ = false;
  QStringList shownKeys_;  // the address keys of the directory in the tree
  bool visitPending_ = false;
  QSet<QString> announced_;
  QString toldProblem_;
};

}  // namespace turnavi
