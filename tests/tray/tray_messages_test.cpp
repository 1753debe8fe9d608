// The decode table of the tray's mouse messages, the activation reasons behind them,
// and the tooltip field.
#include <gtest/gtest.h>

#include "tray/tray_messages.h"

using namespace turnavi::tray;

TEST(TrayMessages, DecodeTableNamesEveryMessageAndOnlyReleasesAndRightDoubleClickAct) {
  struct Case {
    int m;
    const char* name;
    TrayAction action;
  };
  const Case cases[] = {
      {512, "MOUSEMOVE", TrayAction::None},
      {513, "LBUTTONDOWN", TrayAction::None},
      {514, "LBUTTONUP", TrayAction::ShowMenu},
      {515, "LBUTTONDBLCLK", TrayAction::None},
      {516, "RBUTTONDOWN", TrayAction::None},
      {517, "RBUTTONUP", TrayAction::ShowMenu},
      {518, "RBUTTONDBLCLK", TrayAction::ShowMainWindow},
      {519, "MBUTTONDOWN", TrayAction::None},
      {520, "MBUTTONUP", TrayAction::None},
      {521, "MBUTTONDBLCLK", TrayAction::None},
      {1024, "OTHER....: 1024", TrayAction::None},
      {511, "OTHER....: 511", TrayAction::None},
      {522, "OTHER....: 522", TrayAction::None},
      {0, "OTHER....: 0", TrayAction::None},
      {-7, "OTHER....: -7", TrayAction::None},
  };
  for (const Case& c : cases) {
    const DecodedTrayMessage d = decodeTrayMessage(c.m);
    EXPECT_EQ(d.name, QLatin1String(c.name)) << c.m;
    EXPECT_EQ(d.action, c.action) << c.m;
  }
}

TEST(TrayMessages, ActivationReasonsBecomeMouseMessages) {
  struct Case {
    QSystemTrayIcon::ActivationReason reason;
    Qt::MouseButtons buttons;
    int message;
  };
  const Case cases[] = {
      {QSystemTrayIcon::Trigger, Qt::NoButton, 514},
      {QSystemTrayIcon::Trigger, Qt::RightButton, 514},
      {QSystemTrayIcon::Context, Qt::NoButton, 517},
      {QSystemTrayIcon::DoubleClick, Qt::RightButton, 518},
      {QSystemTrayIcon::DoubleClick, Qt::LeftButton | Qt::RightButton, 518},
      {QSystemTrayIcon::DoubleClick, Qt::LeftButton, 515},
      {QSystemTrayIcon::DoubleClick, Qt::NoButton, 515},
      {QSystemTrayIcon::MiddleClick, Qt::MiddleButton, 520},
      {QSystemTrayIcon::Unknown, Qt::NoButton, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(trayMessageFromActivation(c.reason, c.buttons), c.message) << c.reason << " " << c.buttons.toInt();
}

TEST(TrayTooltip, FieldHoldsTextNulAndBlanksCutTo64) {
  const QString nul(QChar(u'\0'));
  const QString t63(63, QLatin1Char('a'));
  const QString t64(64, QLatin1Char('b'));
  const QString t70 = QStringLiteral("Türkçe ") + QString(63, QLatin1Char('c'));
  struct Case {
    QString text;
    QString field;
    QString shown;
  };
  const Case cases[] = {
      {QStringLiteral("turnavi"), QStringLiteral("turnavi") + nul + QString(56, QLatin1Char(' ')),
       QStringLiteral("turnavi")},
      {QString(), nul + QString(63, QLatin1Char(' ')), QString()},
      {t63, t63 + nul, t63},
      // From 64 characters on the text fills the field and the NUL is cut off.
      {t64, t64, t64},
      {t70, t70.left(64), t70.left(64)},
  };
  for (const Case& c : cases) {
    const QString field = tipField(c.text);
    EXPECT_EQ(field.size(), kTipFieldWidth) << c.text.size();
    EXPECT_EQ(field, c.field) << c.text.size();
    EXPECT_EQ(tipFieldText(field), c.shown) << c.text.size();
  }
}
