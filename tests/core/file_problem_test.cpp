// Turkish reasons for files that cannot be written, from what the file and its folder
// look like; never the platform's English error text.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <unistd.h>

#include "core/file_problem.h"
#include "support/qstring_printer.h"

namespace turnavi {
namespace {

TEST(FileProblem, ReasonsForFilesThatCannotBeOpened) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString sub = dir.filePath(QStringLiteral("alt"));
  ASSERT_TRUE(QDir().mkdir(sub));
  const QString readOnlyFile = dir.filePath(QStringLiteral("salt.txt"));
  {
    QFile f(readOnlyFile);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  QFile::setPermissions(readOnlyFile, QFileDevice::ReadOwner);
  const bool root = ::geteuid() == 0;  // root writes everywhere: the permission cases do not apply

  struct Case {
    const char* name;
    QString path;
    QString reason;
  };
  std::vector<Case> cases = {
      {"missing folder", dir.filePath(QStringLiteral("yok/a.csv")), QStringLiteral("klasör bulunamadı")},
      {"a folder in the way", sub, QStringLiteral("bu adda bir klasör var")},
  };
  if (!root) cases.push_back({"read-only file", readOnlyFile, QStringLiteral("dosya yazmaya kapalı")});
  for (const Case& c : cases) {
    QFile f(c.path);
    ASSERT_FALSE(f.open(QIODevice::WriteOnly)) << c.name;
    const QString text = fileProblemText(c.path, f.error());
    EXPECT_EQ(text, c.reason) << c.name;
    EXPECT_FALSE(text.contains(f.errorString())) << c.name;
  }
  EXPECT_EQ(fileProblemText(dir.filePath(QStringLiteral("a")), QFileDevice::NoError), QString());
  EXPECT_EQ(fileProblemText(dir.filePath(QStringLiteral("a")), QFileDevice::WriteError),
            QStringLiteral("yazma hatası (disk dolu olabilir)"));
}

}  // namespace
}  // namespace turnavi
