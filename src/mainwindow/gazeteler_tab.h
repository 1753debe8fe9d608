// The newspapers tab of the main window: the directory (document, tree model,
// favourites), its download client on InetPool(0), the tree widget in the left pane,
// the pop-up menus, and the Click of "Baslıkları Al" with its download dialog.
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
// The directory comes from the server (GetPage(DirectoryUrl) on the directory
// client) or from the feed list (FeedGazeteler), as the setting DirectorySource
// chooses (directory/feed_source.h). From the feeds the dialog counts the feeds
// ("12/40 kaynak alındı"), "İptal" stops every fetch, and feeds that failed are
// named in one message box before the dialog closes on a successful build.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

#include "mainwindow/gazeteler_download.h"

namespace turnavi::directory {
class CGazeteler;
class FeedGazeteler;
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

  directory::GazetelerDirectory& directory() { return *directory_; }
  directory::CGazeteler& client() { return *client_; }
  directory::FeedGazeteler& feedClient() { return *feedClient_; }
  GazetelerTreeView* tvGazeteler() const { return tree_; }
  // The download dialog while it is open, else nullptr.
  frmGazetelerDownload* downloadDialog() const { return dialog_; }

  // The Click of "Baslıkları Al"; returns when the download dialog has closed.
  void cmdGetBaslik_Click();

 signals:
  // The download dialog is open (its modal loop is about to run).
  void downloadDialogShown(frmGazetelerDownload* dialog);
  // A download began (true) or ended, whichever way (false).
  void busyChanged(bool busy);

 private:
  void Start();
  void onStateText(const QString& text);
  void onBuildStarted();
  void onSucceeded();
  // The message of a failed download; `details` (the feeds that failed) go in the
  // message box's scrolling area.
  void onFailed(const QString& message, const QString& details = QString());
  void onCancel();
  void closeDialog();

  frmMain& window_;
  QString clipPath_;
  std::unique_ptr<directory::GazetelerDirectory> directory_;
  std::unique_ptr<directory::CGazeteler> client_;
  std::unique_ptr<directory::FeedGazeteler> feedClient_;
  GazetelerTreeView* tree_ = nullptr;
  QPointer<frmGazetelerDownload> dialog_;
};

}  // namespace turnavi::mainwindow
