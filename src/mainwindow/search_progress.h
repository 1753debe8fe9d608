// The search as the window shows it: frmSearch, the progress window in the screen's
// bottom right corner with one row per engine, frmEngineStatus, the session's table of
// what each engine did, and SearchController, which drives the widget-free
// SearchSession with the request the search panel makes and applies what it reports to
// the search button, the busy animation, the result list and the progress window.
#pragma once

#include <QDialog>
#include <QPointer>
#include <QVector>
#include <QWidget>

#include "search/search_session.h"

class QPushButton;
class QTreeWidget;

namespace turnavi {
class AppCore;
}

namespace turnavi::mainwindow {

class frmMain;

class frmSearch : public QWidget {
  Q_OBJECT
 public:
  explicit frmSearch(QWidget* parent = nullptr);

  // Load: one row per engine (key = engine name, the other columns empty).
  void loadRows(const QVector<ProgressRow>& rows);
  // The tick: the rows of the engines taking part, looked up by key; an engine without
  // a row is skipped.
  void updateRows(const QVector<ProgressRow>& rows);
  // Puts the window in the bottom right corner of the screen's available area.
  void moveToCorner();

  QTreeWidget* listEngineProgress() const { return list_; }
  QPushButton* cmdCancel() const { return cmdCancel_; }
  // The row texts of engine `key` (caption, status, count, first answer, total time,
  // pages, error); empty when there is none.
  QStringList rowTexts(const QString& key) const;

 signals:
  // The window is closing, whichever way (timer, "İptal", close box).
  void closing();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void moveEvent(QMoveEvent* event) override;

 private:
  // The window's height: every row shown, within the screen's available height.
  void fitRows();

  QTreeWidget* list_ = nullptr;
  QPushButton* cmdCancel_ = nullptr;
  bool closing_ = false;
  int designHeight_ = 0;
  bool cornerPending_ = false;
  int listBottomMargin_ = 0;
  int cancelBelowList_ = 0;
};

// "Motor durumu": what each engine did over the session's searches.
class frmEngineStatus : public QDialog {
  Q_OBJECT
 public:
  explicit frmEngineStatus(QWidget* parent = nullptr);
  void setFigures(const QVector<EngineFigures>& figures);
  QTreeWidget* table() const { return table_; }

 private:
  QTreeWidget* table_ = nullptr;
};

// The table's rows as text, one list per engine: caption, searches, mean time to the
// first page (ms), total time (ms), hits, pages, failures, last error.
QVector<QStringList> engineStatusRows(const QVector<EngineFigures>& figures);

class SearchController : public QObject {
  Q_OBJECT
 public:
  SearchController(AppCore& core, frmMain& window);

  // The search command (the search button, Enter in the query box) with what the
  // search panel asks for. A request that names no engine starts nothing and gives
  // false (the window tells the user); an empty query starts nothing either (the query
  // box gets the focus).
  bool run(const SearchRequest& request);
  SearchSession& session();
  frmSearch* window() const { return window_; }
  // Applies the stored view of the result list (merged or not); LoadSettings runs it.
  void loadSettings();
  // Opens (or raises) the "Motor durumu" dialog.
  void showEngineStatus();
  frmEngineStatus* engineStatusWindow() const { return status_; }

 private:
  void onProgressOpened(const QVector<ProgressRow>& rows);
  void onFinished(const QVector<ResultRow>& rows);

  AppCore& core_;
  frmMain& main_;
  bool cancelled_ = false;
  QPointer<frmSearch> window_;
  QPointer<frmEngineStatus> status_;
};

// What the list says of a search that ended: "Sonuç bulunamadı" when it found
// nothing; that it was cancelled, and how many hits it kept, when the user cancelled
// it; the empty text otherwise.
inline const QString kNoHitsText = QStringLiteral("Sonuç bulunamadı");
QString searchOutcomeText(bool cancelled, int hits);

// "AND", "OR" or "ORDER" from the selected option (0, 1, 2).
QString searchModeForOption(int selected);

}  // namespace turnavi::mainwindow
