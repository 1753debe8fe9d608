// The splash (and About box), the terms dialog and the options dialog.
#include <gtest/gtest.h>

#include <QNetworkProxy>
#include <QNetworkProxyFactory>

#include <memory>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QScreen>
#include <QSpinBox>
#include <QTest>
#include <QScrollBar>
#include <QTextEdit>

#include "core/settings_keys.h"
#include "mainwindow/license_dialog.h"
#include "mainwindow/options_dialog.h"
#include "mainwindow/prompts.h"
#include "mainwindow/splash.h"
#include "turnavi/version.h"
#include "window_fixture.h"

namespace turnavi::mainwindow {
namespace {

// A message with a long list (every feed of the list failing when offline): the box
// stays within the screen, its OK button on it, the list in a scrolling area.
TEST(DetailsBox, ALongListScrollsInsideABoxThatFitsTheScreen) {
  QStringList lines{QStringLiteral("Alınamayan kaynaklar:")};
  for (int i = 1; i <= 82; ++i)
    lines << QStringLiteral("Gazete %1 / Bölüm: Host not found: gazete%1.example.com.tr").arg(i);
  std::unique_ptr<QMessageBox> box(
      makeDetailsBox(nullptr, QStringLiteral("Hiçbir kaynak alınamadı."), lines.join(QLatin1Char('\n'))));
  box->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(box.get()));
  const QRect screen = box->screen()->availableGeometry();
  EXPECT_LE(box->frameGeometry().height(), screen.height());
  EXPECT_TRUE(screen.contains(box->frameGeometry())) << box->frameGeometry().height();
  QAbstractButton* ok = box->button(QMessageBox::Ok);
  ASSERT_NE(ok, nullptr);
  EXPECT_TRUE(screen.contains(QRect(ok->mapToGlobal(QPoint(0, 0)), ok->size())));
  EXPECT_EQ(box->text(), QStringLiteral("Hiçbir kaynak alınamadı."));
  const QTextEdit* area = box->findChild<QTextEdit*>();
  ASSERT_NE(area, nullptr);
  EXPECT_TRUE(area->isVisible());
  EXPECT_EQ(area->toPlainText(), lines.join(QLatin1Char('\n')));
  EXPECT_GT(area->verticalScrollBar()->maximum(), 0);
}

TEST(Splash, VersionLabelWithoutLeadingZeros) {
  EXPECT_EQ(frmSplash::versionText(1, 0, 23), QStringLiteral("Version 1.0.23"));
  EXPECT_EQ(frmSplash::versionText(2, 10, 5), QStringLiteral("Version 2.10.5"));
  frmSplash splash;
  EXPECT_EQ(splash.lblVersion()->text(),
            frmSplash::versionText(TURNAVI_VERSION_MAJOR, TURNAVI_VERSION_MINOR, TURNAVI_VERSION_PATCH));
  EXPECT_TRUE(splash.windowTitle().isEmpty());
  EXPECT_FALSE(splash.cmdTamam()->isVisibleTo(&splash));
}

TEST(Splash, AnyKeyClosesItAndTheAboutBoxShowsTamam) {
  QPointer<frmSplash> splash = new frmSplash;
  splash->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(splash.data()));
  QTest::keyClick(splash.data(), Qt::Key_X);
  QTRY_VERIFY(splash.isNull());  // unloaded

  QPointer<frmSplash> about = new frmSplash(true);
  about->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(about.data()));
  EXPECT_TRUE(about->cmdTamam()->isVisible());
  // Key preview: a key sent to the button closes the window too.
  about->cmdTamam()->setFocus();
  QTest::keyClick(about->cmdTamam(), Qt::Key_Space);
  QTRY_VERIFY(about.isNull());
}

TEST(LicenseDialog, OnlyTheTwoButtonsDecide) {
  frmLisans dialog;
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Turnavi Lisans Sözleşmesi"));
  EXPECT_EQ(dialog.acceptButton()->text(), QStringLiteral("Sözleşmeyi okudum ve kabul ediyorum"));
  EXPECT_EQ(dialog.declineButton()->text(), QStringLiteral("Kabul etmiyorum"));
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  QTest::keyClick(&dialog, Qt::Key_Escape);
  dialog.close();
  EXPECT_TRUE(dialog.isVisible());
  QTest::mouseClick(dialog.declineButton(), Qt::LeftButton);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

TEST(OptionsDialog, TheStoredProxyCarriesEveryConnection) {
  testing::TempSettings t;
  SettingsStore store = t.open();
  const QUrl target(QStringLiteral("http://www.example.com/"));
  const auto proxyFor = [&target] {
    return QNetworkProxyFactory::proxyForQuery(QNetworkProxyQuery(target)).value(0);
  };
  const struct {
    const char* on;
    const char* host;
    const char* port;
    bool applied;
  } cases[] = {
      {"On", "vekil.example", "3128", true},
      {"On", " vekil.example ", " 8080 ", true},
      {"Off", "vekil.example", "3128", false},
      {"On", "", "3128", false},
      {"On", "vekil.example", "", false},
      {"On", "vekil.example", "70000", false},
      {"On", "vekil.example", "x", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.on) + " " + c.host + ":" + c.port);
    store.write(settings::kProxyOn, QString::fromUtf8(c.on));
    store.write(settings::kHttpHost, QString::fromUtf8(c.host));
    store.write(settings::kHttpPort, QString::fromUtf8(c.port));
    EXPECT_EQ(applyProxySettings(store), c.applied);
    const QNetworkProxy used = proxyFor();
    if (c.applied) {
      EXPECT_EQ(used.type(), QNetworkProxy::HttpProxy);
      EXPECT_EQ(used.hostName(), QStringLiteral("vekil.example"));
      EXPECT_EQ(used.port(), QString::fromUtf8(c.port).trimmed().toUShort());
    } else {
      EXPECT_NE(used.hostName(), QStringLiteral("vekil.example"));
    }
  }
  // Saving from the dialog applies at once.
  store.write(settings::kProxyOn, QStringLiteral("Off"));
  {
    frmOptions dialog(store);
    dialog.CheckProxy()->setChecked(true);
    dialog.txtProxyAdress()->setText(QStringLiteral("kaydet.example"));
    dialog.txtProxyPort()->setText(QStringLiteral("8118"));
    QTest::mouseClick(dialog.cmdApply(), Qt::LeftButton);
  }
  EXPECT_EQ(proxyFor().hostName(), QStringLiteral("kaydet.example"));
  EXPECT_EQ(proxyFor().port(), 8118);
  QNetworkProxyFactory::setUseSystemConfiguration(true);
}

TEST(OptionsDialog, LoadsSavesAndKeepsThePage) {
  testing::TempSettings t;
  SettingsStore store = t.open();
  store.write(settings::kProxyOn, QStringLiteral("on"));  // lower case: not "On"
  store.write(settings::kHttpHost, QStringLiteral("vekil.example"));
  {
    frmOptions dialog(store);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Seçenekler"));
    EXPECT_FALSE(dialog.CheckProxy()->isChecked());
    EXPECT_FALSE(dialog.FrameProxy()->isEnabled());
    EXPECT_EQ(dialog.txtProxyAdress()->text(), QStringLiteral("vekil.example"));
    // "UYGULA" stores and stays open; the unchecked box is stored as "Off".
    dialog.txtProxyPort()->setText(QString());
    QTest::mouseClick(dialog.cmdApply(), Qt::LeftButton);
    EXPECT_EQ(store.read(settings::kProxyOn), QStringLiteral("Off"));
    EXPECT_EQ(store.read(settings::kHttpPort), QString());
    // Ctrl+Tab turns to the next tab, from the last back to the first; only the
    // current tab's page is in view and usable.
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QTest::keyClick(&dialog, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(dialog.tbsOptions()->currentIndex(), 1);
    EXPECT_TRUE(dialog.page(1)->isEnabled());
    EXPECT_GE(dialog.page(1)->x(), 0);
    EXPECT_FALSE(dialog.page(0)->isEnabled());
    EXPECT_LT(dialog.page(0)->x(), 0);
    QTest::keyClick(&dialog, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(dialog.tbsOptions()->currentIndex(), 0);
    EXPECT_TRUE(dialog.page(0)->isEnabled());
    EXPECT_GE(dialog.page(0)->x(), 0);
    // "İPTAL" closes without saving.
    dialog.CheckProxy()->setChecked(true);
    EXPECT_TRUE(dialog.FrameProxy()->isEnabled());
    QTest::mouseClick(dialog.cmdCancel(), Qt::LeftButton);
    EXPECT_EQ(store.read(settings::kProxyOn), QStringLiteral("Off"));
  }
  {
    store.write(settings::kProxyOn, QStringLiteral("On"));
    frmOptions dialog(store);
    EXPECT_TRUE(dialog.CheckProxy()->isChecked());
    EXPECT_TRUE(dialog.FrameProxy()->isEnabled());
    dialog.txtProxyAdress()->setText(QStringLiteral(" 10.0.0.1 "));
    dialog.txtProxyPort()->setText(QStringLiteral(" 8080"));
    QTest::mouseClick(dialog.cmdOK(), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(store.read(settings::kHttpHost), QStringLiteral(" 10.0.0.1 "));  // as typed
    EXPECT_EQ(store.read(settings::kHttpPort), QStringLiteral(" 8080"));
    EXPECT_EQ(store.read(settings::kProxyOn), QStringLiteral("On"));
  }
  QNetworkProxyFactory::setUseSystemConfiguration(true);
}

TEST(OptionsDialog, TheNewspapersRefreshIsOffByDefaultAndKeptAsItsHours) {
  testing::TempSettings t;
  SettingsStore store = t.open();
  {
    frmOptions dialog(store);
    EXPECT_FALSE(dialog.CheckDirectoryRefresh()->isChecked());
    // The hours follow the box (the page itself is usable only while its tab is current).
    EXPECT_FALSE(dialog.spnDirectoryRefreshHours()->isEnabledTo(dialog.page(1)));
    dialog.CheckDirectoryRefresh()->setChecked(true);
    EXPECT_TRUE(dialog.spnDirectoryRefreshHours()->isEnabledTo(dialog.page(1)));
    dialog.spnDirectoryRefreshHours()->setValue(3);
    QTest::mouseClick(dialog.cmdApply(), Qt::LeftButton);
    EXPECT_EQ(store.read(settings::kDirectoryRefreshHours), QStringLiteral("3"));
  }
  {
    frmOptions dialog(store);
    EXPECT_TRUE(dialog.CheckDirectoryRefresh()->isChecked());
    EXPECT_EQ(dialog.spnDirectoryRefreshHours()->value(), 3);
    dialog.CheckDirectoryRefresh()->setChecked(false);
    QTest::mouseClick(dialog.cmdOK(), Qt::LeftButton);
    EXPECT_EQ(store.read(settings::kDirectoryRefreshHours), QStringLiteral("0"));
  }
  // A stored value outside 1 to 24 (a hand edit) is off.
  store.write(settings::kDirectoryRefreshHours, QStringLiteral("30"));
  frmOptions dialog(store);
  EXPECT_FALSE(dialog.CheckDirectoryRefresh()->isChecked());
}

// A proxy that is on but could not be used is said in the dialog, with the field to
// mend focused, and nothing is stored; with the proxy off the fields are kept as typed.
struct ProxyFieldCase {
  const char* name;
  bool on;
  const char* host;
  const char* port;
  const char* said;      // the sentence under the fields; empty: saved and closed
  const char* focused;   // the field with the focus after "TAMAM"
};

class ProxyFields : public ::testing::TestWithParam<ProxyFieldCase> {};

TEST_P(ProxyFields, TamamSaysWhatIsWrongOrSaves) {
  const ProxyFieldCase& c = GetParam();
  testing::TempSettings t;
  SettingsStore store = t.open();
  store.write(settings::kProxyOn, QStringLiteral("Off"));
  store.write(settings::kHttpHost, QStringLiteral("eski.example"));
  store.write(settings::kHttpPort, QStringLiteral("3128"));
  frmOptions dialog(store);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  dialog.activateWindow();
  (void)QTest::qWaitForWindowActive(&dialog);
  // Typed as a user types: the box by the keyboard, the fields emptied and filled.
  if (c.on) {
    dialog.CheckProxy()->setFocus();
    QTest::keyClick(dialog.CheckProxy(), Qt::Key_Space);
  }
  ASSERT_EQ(dialog.CheckProxy()->isChecked(), c.on);
  for (auto [field, text] : {std::pair{dialog.txtProxyAdress(), c.host}, std::pair{dialog.txtProxyPort(), c.port}}) {
    // (With the proxy off the fields are disabled: the values a user left there.)
    field->clear();
    if (field->isEnabled())
      QTest::keyClicks(field, QString::fromUtf8(text));
    else
      field->setText(QString::fromUtf8(text));
  }
  QTest::mouseClick(dialog.cmdOK(), Qt::LeftButton);
  const QString said = QString::fromUtf8(c.said);
  if (said.isEmpty()) {
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(store.read(settings::kHttpHost), QString::fromUtf8(c.host));
    EXPECT_EQ(store.read(settings::kHttpPort), QString::fromUtf8(c.port));
    EXPECT_EQ(store.read(settings::kProxyOn), c.on ? QStringLiteral("On") : QStringLiteral("Off"));
  } else {
    EXPECT_TRUE(dialog.isVisible()) << "the dialog closed over a proxy it cannot use";
    EXPECT_TRUE(dialog.lblProxyProblem()->isVisible());
    EXPECT_EQ(dialog.lblProxyProblem()->text(), said);
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), QString::fromUtf8(c.focused));
    // Nothing stored: the earlier values stay.
    EXPECT_EQ(store.read(settings::kProxyOn), QStringLiteral("Off"));
    EXPECT_EQ(store.read(settings::kHttpHost), QStringLiteral("eski.example"));
    EXPECT_EQ(store.read(settings::kHttpPort), QStringLiteral("3128"));
    // "UYGULA" says it too; typing in the field takes the sentence away.
    QTest::mouseClick(dialog.cmdApply(), Qt::LeftButton);
    EXPECT_TRUE(dialog.lblProxyProblem()->isVisible());
    EXPECT_EQ(store.read(settings::kProxyOn), QStringLiteral("Off"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_1);
    EXPECT_FALSE(dialog.lblProxyProblem()->isVisible());
  }
  QNetworkProxyFactory::setUseSystemConfiguration(true);
}

INSTANTIATE_TEST_SUITE_P(
    Options, ProxyFields,
    ::testing::Values(
        ProxyFieldCase{"usable", true, "vekil.example", "8080", "", ""},
        ProxyFieldCase{"highest_port", true, "vekil.example", "65535", "", ""},
        ProxyFieldCase{"no_host", true, "", "8080", "Proxy sunucusunun adresini yazın.", "txtProxyAdress"},
        ProxyFieldCase{"blank_host", true, "   ", "8080", "Proxy sunucusunun adresini yazın.", "txtProxyAdress"},
        ProxyFieldCase{"port_not_a_number", true, "vekil.example", "80a",
                       "Port, 1 ile 65535 arasında bir sayı olmalı.", "txtProxyPort"},
        ProxyFieldCase{"port_zero", true, "vekil.example", "0", "Port, 1 ile 65535 arasında bir sayı olmalı.",
                       "txtProxyPort"},
        ProxyFieldCase{"port_too_high", true, "vekil.example", "65536", "Port, 1 ile 65535 arasında bir sayı olmalı.",
                       "txtProxyPort"},
        ProxyFieldCase{"port_negative", true, "vekil.example", "-1", "Port, 1 ile 65535 arasında bir sayı olmalı.",
                       "txtProxyPort"},
        ProxyFieldCase{"port_empty", true, "vekil.example", "", "Port, 1 ile 65535 arasında bir sayı olmalı.",
                       "txtProxyPort"},
        ProxyFieldCase{"off_keeps_what_was_typed", false, "", "80a", "", ""}),
    [](const ::testing::TestParamInfo<ProxyFieldCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace turnavi::mainwindow
