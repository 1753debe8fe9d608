// OpenWithShell hands its target to the installed opener; targets become URLs.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryFile>

#include "transfer/open_with_shell.h"

namespace turnavi::transfer {
namespace {

QStringList g_opened;
bool RecordOpen(const QString& target) {
  g_opened.append(target);
  return true;
}
bool NoHandler(const QString& target) {
  g_opened.append(target);
  return false;
}

TEST(OpenWithShell, UsesTheInstalledOpenerAndTellsWhetherItTookTheTarget) {
  for (const auto& [opener, taken] : {std::pair{&RecordOpen, true}, std::pair{&NoHandler, false}}) {
    g_opened.clear();
    SetShellOpener(opener);
    EXPECT_EQ(OpenWithShell(QStringLiteral("http://localhost:8080/test/yardim.html")), taken);
    SetShellOpener(nullptr);
    EXPECT_EQ(g_opened, QStringList{QStringLiteral("http://localhost:8080/test/yardim.html")});
  }
}

TEST(ShellTargetUrl, TurnsTargetsIntoUrls) {
  QTemporaryFile file;
  ASSERT_TRUE(file.open());
  const std::vector<std::pair<QString, QString>> cases = {
      {QStringLiteral("http://example.invalid/a?b=c"), QStringLiteral("http://example.invalid/a?b=c")},
      {QStringLiteral("www.example.invalid"), QStringLiteral("http://www.example.invalid")},
      {QStringLiteral("  http://x.invalid/  "), QStringLiteral("http://x.invalid/")},
      {file.fileName(), QUrl::fromLocalFile(file.fileName()).toString()},
      {QString(), QString()},
  };
  for (const auto& [target, url] : cases) {
    EXPECT_EQ(ShellTargetUrl(target).toString(), url) << target.toStdString();
  }
  // Whatever the text, the handler never sees an option.
  EXPECT_FALSE(ShellTargetUrl(QStringLiteral("--help")).toString().startsWith(QLatin1Char('-')));
}

}  // namespace
}  // namespace turnavi::transfer
