// frmOptions: the proxy settings (used or not, host, port), kept in the "Proxy"
// section, opened from "Araçlar". Saving applies them to every channel at once. The
// second tab, "Gazeteler", sets the newspapers' refresh in the background (off, or
// every 1 to 24 hours).
#pragma once

#include <QDialog>

class QCheckBox;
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

  void SaveOptions();

  QCheckBox* CheckProxy() const { return checkProxy_; }
  QWidget* FrameProxy() const { return frameProxy_; }
  QLineEdit* txtProxyAdress() const { return txtAdress_; }
  QLineEdit* txtProxyPort() const { return txtPort_; }
  QPushButton* cmdOK() const { return cmdOK_; }
  QPushButton* cmdCancel() const { return cmdCancel_; }
  QPushButton* cmdApply() const { return cmdApply_; }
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
  QPushButton* cmdOK_ = nullptr;
  QPushButton* cmdCancel_ = nullptr;
  QPushButton* cmdApply_ = nullptr;
  // The newspapers' page: refresh in the background, and every how many hours.
  static constexpr int kDefaultRefreshHours = 6;
  QCheckBox* checkRefresh_ = nullptr;
  QSpinBox* spinRefreshHours_ = nullptr;
};

// The stored proxy for the whole program's connections: with "ProxyOn" "On", a host
// and a port from 1 to 65535, every channel goes through that HTTP proxy (true);
// otherwise the system's proxy configuration holds (false). Start-up and the dialog's
// saving run it.
bool applyProxySettings(const SettingsStore& store);

}  // namespace turnavi::mainwindow
