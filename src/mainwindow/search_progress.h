// The search as the window shows it: frmSearch, the progress window in the screen's
// bottom right corner with one row per engine, and SearchController, which drives the
// widget-free SearchSession from the search button and applies what it reports to the
// search button, the busy animation, the result list and the progress window.
#pragma once

#include <QPointer>
#include <QVector>
#include <QWidget>

#include "search/search_session.h"

class QPushButton;
class QTreeWidget;

namespace turnavi::mainwindow {

class frmMain;

class frmSearch : public QWidget {
  Q_OBJECT
 public:
  explicit frmSearch(QWidget* parent = nullptr);

  // Load: one row per engine (key = engine name, columns "durum" and "link" empty).
  void loadRows(const QVector<ProgressRow>& rows);
  // The tick: the rows of the engines taking part, looked up by key; an engine without
  // a row is skipped.
  void updateRows(const QVector<ProgressRow>& rows);
  // Puts the window in the bottom right corner of the whole screen.
  void moveToCorner();

  QTreeWidget* listEngineProgress() const { return list_; }
  QPushButton* cmdCancel() const { return cmdCancel_; }
  // The row texts of engine `key` (caption, status, count); empty when there is none.
  QStringList rowTexts(const QString& key) const;

 signals:
  // The window is closing, whichever way (timer, "İptal", close box).
  void closing();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  QTreeWidget* list_ = nullptr;
  QPushButton* cmdCancel_ = nullptr;
  bool closing_ = false;
};

class SearchController : public QObject {
  Q_OBJECT
 public:
  explicit SearchController(frmMain& window);

  // The search command (the search button, Enter in the query box).
  void run();
  SearchSession& session() { return session_; }
  frmSearch* window() const { return window_; }

 private:
  void onProgressOpened(const QVector<ProgressRow>& rows);
  void onFinished(const QVector<ResultRow>& rows);

  frmMain& main_;
  SearchSession session_;
  QPointer<frmSearch> window_;
};

// "AND", "OR" or "ORDER" from the selected option (0, 1, 2).
QString searchModeForOption(int selected);

}  // namespace turnavi::mainwindow
