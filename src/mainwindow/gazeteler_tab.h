// The newspapers tab of the main window: shows the core's directory (document, tree
// model, favourites; AppCore::directory) and runs the core's directory source of each
// download (AppCore::makeDirectorySource), the tree widget in the left
// pane, the pop-up menus, and the Click of "Baslıkları Al" with its download dialog.
//
// Made at the main window's load, where the directory client is bound to its channel
// (MainWindowHooks::bindDirectoryClient: new GazetelerTab(window, programFolder)); the
// tab then lives as a child of the window.
//
// A download (the button, or the first selection of the tab) runs:
//   disable the button; AnimStart; GetPage(DirectoryUrl); show frmGazetelerDownload
//   modal until one of three endings closes it:
//   1. the document arrived: "Bilgiler alındı kullanıma hazırlanıyor" while the tree
//      is rebuilt; enable the button; close the dialog; AnimStop.
//   2. the transfer failed: a message box with the error text over the dialog; enable
//      the button; close the dialog; AnimStop.
//   3. "İptal": cancel the transfer; enable the button; AnimStop; close the dialog.
// While the tree is rebuilt "İptal" is disabled: the transfer is over by then.
//
// Each download runs the source the settings choose (directory/directory_source.h:
// the server's document at DirectoryUrl, or the feed list); the tab shows its
// progress texts, builds the tree from the directory it finishes with, and shows a
// notice it finishes with (from the feeds: those that failed) in one message box
// before the dialog closes on a successful build.
//
// The articles new since the last visit are marked in the tree (AppCore::directoryNews);
// the tree shown to the user (a download of theirs, the tab selected, a background
// refresh while the tab is in view) is the visit. showNewArticles() is what a click on
// the announcement of a background refresh does.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

#include "mainwindow/gazeteler_download.h"

namespace turnavi::directory {
class DirectoryDocument;
class DirectorySource;
class GazetelerDirectory;
}  // namespace turnavi::directory

namespace turnavi::mainwindow {

class frmMain;
class GazetelerTreeView;

class GazetelerTab : public QObject {
  Q_OBJECT
 public:
  // programFolder: where the download clip "filecopy.gif" is (empty: the program's
  // data folder, ProgramDataFolder()).
  explicit GazetelerTab(frmMain& window, const QString& programFolder = QString());
  ~GazetelerTab() override;

  directory::GazetelerDirectory& directory() { return directory_; }
  // The source of the running or last download; nullptr before the first.
  directory::DirectorySource* source() const { return source_.get(); }
  GazetelerTreeView* tvGazeteler() const { return tree_; }
  // The download dialog while it is open, else nullptr.
  frmGazetelerDownload* downloadDialog() const { return dialog_; }

  // The Click of "Baslıkları Al"; returns when the download dialog has closed.
  void cmdGetBaslik_Click();
  // Brings the window up on the newspapers tab with the branches that hold new
  // articles opened.
  void showNewArticles();

 signals:
  // The download dialog is open (its modal loop is about to run).
  void downloadDialogShown(frmGazetelerDownload* dialog);
  // A download began (true) or ended, whichever way (false).
  void busyChanged(bool busy);

 private:
  void Start();
  void onStateText(const QString& text);
  void onBuildStarted();
  void onArrived(std::shared_ptr<const directory::DirectoryDocument> directory, const QString& notice,
                 const QString& details);
  void onBuilt();
  void onSucceeded();
  // The message of a failed download; `details` (the feeds that failed) go in the
  // message box's scrolling area.
  void onFailed(const QString& message, const QString& details = QString());
  void onCancel();
  void closeDialog();
  void endDownload();
  // The user sees the tree now (when it is in view in the active window).
  void noteVisit();
  bool eventFilter(QObject* watched, QEvent* event) override;

  frmMain& window_;
  QString clipPath_;
  directory::GazetelerDirectory& directory_;  // the core's
  bool downloading_ = false;                  // a download runs (its busy period is open)
  std::unique_ptr<directory::DirectorySource> source_;
  bool awaitingBuild_ = false;  // the tree of this download's directory is being built
  QString notice_;              // what the source finished with, shown once built
  QString noticeDetails_;
  GazetelerTreeView* tree_ = nullptr;
  QPointer<frmGazetelerDownload> dialog_;
};

}  // namespace turnavi::mainwindow
