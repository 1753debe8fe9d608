// The window without a mouse: every Alt+letter leads to one place, and the tabs switch
// with Ctrl+Tab wherever the focus is.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLineEdit>
#include <QMap>
#include <QMenuBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include "window_fixture.h"

namespace turnavi::mainwindow {
namespace {

// The letter after the "&" of a caption ("&&" is a plain "&"); empty when none.
QString mnemonic(const QString& caption) {
  for (int i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != QLatin1Char('&')) continue;
    if (caption[i + 1] == QLatin1Char('&')) {
      ++i;
      continue;
    }
    return caption.mid(i + 1, 1).toLower();
  }
  return QString();
}

TEST(Keyboard, NoTwoAltLettersOfTheWindowCollide) {
  testing::WindowUnderTest w;
  w.load();
  frmMain& m = *w.window;
  // Alt+letter owners: the menu bar's menus and every button of the window.
  QMap<QString, QStringList> owners;
  for (QAction* a : m.tbrMenu()->actions())
    if (a->isVisible() && !mnemonic(a->text()).isEmpty()) owners[mnemonic(a->text())] << a->text();
  for (QAbstractButton* b : m.findChildren<QAbstractButton*>())
    if (!mnemonic(b->text()).isEmpty()) owners[mnemonic(b->text())] << b->text();
  ASSERT_FALSE(owners.isEmpty());
  EXPECT_TRUE(owners.contains(QStringLiteral("a"))) << "the Araçlar menu keeps Alt+A";
  for (auto it = owners.cbegin(); it != owners.cend(); ++it)
    EXPECT_EQ(it.value().size(), 1) << "Alt+" << it.key().toStdString() << ": "
                                    << it.value().join(QStringLiteral(", ")).toStdString();
}

struct TabKeyCase {
  const char* name;
  const char* startTab;
  Qt::Key key;
  Qt::KeyboardModifiers modifiers;
  const char* expectedTab;
};

class TabKeys : public ::testing::TestWithParam<TabKeyCase> {};

TEST_P(TabKeys, SwitchTheTabsFromTheQueryBox) {
  const TabKeyCase& c = GetParam();
  testing::WindowUnderTest w;
  w.load();
  frmMain& m = *w.window;
  m.resize(960, 540);
  m.show();
  m.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&m));
  m.selectTab(QString::fromLatin1(c.startTab));
  // The focus where a user types (on the newspapers page the query box is hidden: the tab strip).
  QWidget* focus = m.txtAra()->isVisible() ? static_cast<QWidget*>(m.txtAra()) : static_cast<QWidget*>(m.Tabs()->tabBar());
  focus->setFocus();
  QTest::keyClick(focus, c.key, c.modifiers);
  const QTabWidget* tabs = m.Tabs();
  EXPECT_EQ(tabs->tabBar()->tabData(tabs->currentIndex()).toString(), QString::fromLatin1(c.expectedTab));
}

INSTANTIATE_TEST_SUITE_P(
    Keys, TabKeys,
    ::testing::Values(TabKeyCase{"ctrl_tab", "arama", Qt::Key_Tab, Qt::ControlModifier, "gazeteler"},
                      TabKeyCase{"ctrl_tab_wraps", "gazeteler", Qt::Key_Tab, Qt::ControlModifier, "arama"},
                      TabKeyCase{"ctrl_shift_tab", "gazeteler", Qt::Key_Backtab,
                                 Qt::ControlModifier | Qt::ShiftModifier, "arama"},
                      TabKeyCase{"ctrl_shift_tab_wraps", "arama", Qt::Key_Backtab,
                                 Qt::ControlModifier | Qt::ShiftModifier, "gazeteler"},
                      TabKeyCase{"ctrl_page_down", "arama", Qt::Key_PageDown, Qt::ControlModifier, "gazeteler"},
                      TabKeyCase{"ctrl_page_up", "gazeteler", Qt::Key_PageUp, Qt::ControlModifier, "arama"}),
    [](const ::testing::TestParamInfo<TabKeyCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace turnavi::mainwindow
