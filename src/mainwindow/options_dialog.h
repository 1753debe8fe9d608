// frmOptions: the proxy settings (used or not, host, port), kept in the "Proxy"
// section, opened from "Araçlar". Saving applies them to every channel at once. The
// second tab, "Gazeteler", sets the newspapers' refresh in the background (off, or
// every 1 to 24 hours).
#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabBar;
class QWidget;

namespace turnavi {
class SettingsStore;
}

namespace turnavi::mainwindow {

class Placement;

class frmOptions : public QDialog {
  Q_OBJECT
 public:
  explicit frmOptions(SettingsStore& store, QWidget* parent = nullptr);

  // Stores the values and applies the proxy. With the proxy on, a missing host or a port
  // that is not a number from 1 to 65535 is said under the fields, the field has the
  // focus, and nothing is stored (false).
  bool SaveOptions();

  QCheckBox* CheckProxy() const { return checkProxy_; }
  QWidget* FrameProxy() const { return frameProxy_; }
  QLineEdit* txtProxyAdress() const { return txtAdress_; }
  QLineEdit* txtProxyPort() const { return txtPort_; }
  QPushButton* cmdOK() const { return cmdOK_; }
  QPushButton* cmdCancel() const { return cmdCancel_; }
  QPushButton* cmdApply() const { return cmdApply_; }
  // What is wrong with the proxy fields; empty (and hidden) when nothing is.
  QLabel* lblProxyProblem() const { return lblProblem_; }
  QTabBar* tbsOptions() const { return tabs_; }
  QCheckBox* CheckDirectoryRefresh() const { return checkRefresh_; }
  QSpinBox* spnDirectoryRefreshHours() const { return spinRefreshHours_; }
  QWidget* page(int index) const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void showPageOfTab();
  void addNewspapersPage(Placement& place);

  SettingsStore& store_;
  QTabBar* tabs_ = nullptr;
  QList<QWidget*> pages_;
  QCheckBox* checkProxy_ = nullptr;
  QCheckBox* checkNoHistory_ = nullptr;
  QWidget* frameProxy_ = nullptr;
  QLineEdit* txtAdress_ = nullptr;
  QLineEdit* txtPort_ = nullptr;
  QLabel* lblProblem_ = nullptr;
  QPushButton* cmdOK_ = nullptr;
  QPushButton* cmdCancel_ = nullptr;
  QPushButton* cmdApply_ = nullptr;
  // The newspapers' page: refresh in the background, and every how many hours.
  static constexpr int kDefaultRefreshHours = 6;
  QCheckBox* checkRefresh_ = nullptr;
  QSpinBox* spinRefreshHours_ = nullptr;
};

// What keeps proxy values from being used: nothing, an empty host, or a port that is
// not a whole number from 1 to 65535 (blanks around either are ignored).
enum class ProxyProblem { None, NoHost, BadPort };
ProxyProblem proxyProblem(const QString& host, const QString& port);
// The dialog's Turkish sentence for a problem (empty for None).
QString proxyProblemText(ProxyProblem problem);

// The stored proxy for the whole program's connections: with "ProxyOn" "On", a host
// and a port from 1 to 65535, every channel goes through that HTTP proxy (true);
// otherwise the system's proxy configuration holds (false). Start-up and the dialog's
// saving run it.
bool applyProxySettings(const SettingsStore& store);

}  // namespace turnavi::mainwindow
