// Whole-file reading and writing.
#include <gtest/gtest.h>

#include "support/qstring_printer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

#include "core/text_files.h"

namespace turnavi {
namespace {

QString u8(const char* text) { return QString::fromUtf8(text); }

QByteArray fileBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

void putBytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  ASSERT_EQ(file.write(bytes), bytes.size());
}

class TextFiles : public ::testing::Test {
 protected:
  QString path(const char* name) const { return dir_.filePath(QString::fromUtf8(name)); }
  QTemporaryDir dir_;
};

TEST_F(TextFiles, ReadWholeFileDecodesUtf8ElseWindows1254) {
  putBytes(path("utf8.txt"), "Kay\xC4\xB1t\r\nSay\xC4\xB1s\xC4\xB1");
  EXPECT_EQ(ReadWholeFile(path("utf8.txt")), u8("Kayıt\r\nSayısı"));

  putBytes(path("bom.txt"),
           "\xEF\xBB\xBFg\xC3\xBC"
           "n");
  EXPECT_EQ(ReadWholeFile(path("bom.txt")), u8("gün"));

  putBytes(path("cp1254.txt"),
           "Kay\xFDt Say\xFDs\xFD \xDE"
           "EH\xDDR");  // not valid UTF-8
  EXPECT_EQ(ReadWholeFile(path("cp1254.txt")), u8("Kayıt Sayısı ŞEHİR"));

  // A Windows-1254 file whose only high byte is its last one is not cut UTF-8.
  putBytes(path("last.txt"), "GEN\xC7");
  EXPECT_EQ(ReadWholeFile(path("last.txt")), u8("GENÇ"));
}

TEST_F(TextFiles, ReadWholeFileGivesEmptyTextForWhatItCannotRead) {
  putBytes(path("empty.txt"), QByteArray());
  EXPECT_EQ(ReadWholeFile(path("empty.txt")), QString());
  EXPECT_EQ(ReadWholeFile(path("missing.txt")), QString());
  EXPECT_EQ(ReadWholeFile(dir_.path()), QString());                  // a folder
  EXPECT_EQ(ReadWholeFile(QStringLiteral("/dev/zero")), QString());  // endless
  const QByteArray fifo = QFile::encodeName(path("fifo"));
  ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
  EXPECT_EQ(ReadWholeFile(path("fifo")), QString());  // would block until a writer came
  EXPECT_EQ(ReadWholeFile(QString()), QString());
}

TEST_F(TextFiles, ReadWholeFileReadsBinaryBytesWithoutLosingAny) {
  QByteArray binary;
  for (int i = 0; i < 256; ++i) binary.append(static_cast<char>(i));
  putBytes(path("binary.bin"), binary);
  const QString text = ReadWholeFile(path("binary.bin"));
  // Not UTF-8, so every byte becomes one character.
  ASSERT_EQ(text.size(), 256);
  EXPECT_EQ(text[0], QChar(u'\0'));
  EXPECT_EQ(text[0xFD], QChar(u'ı'));
}

TEST_F(TextFiles, WriteTextFileReplacesTheFileAndEndsWithCrLf) {
  putBytes(path("out.txt"), "an older and much longer content");
  EXPECT_EQ(WriteTextFile(path("out.txt"), u8("Arama: ş")), u8("OK"));
  EXPECT_EQ(fileBytes(path("out.txt")), QByteArray("Arama: \xC5\x9F\r\n"));
  EXPECT_EQ(ReadWholeFile(path("out.txt")), u8("Arama: ş\r\n"));
  EXPECT_EQ(WriteTextFile(path("new.txt"), QString()), u8("OK"));
  EXPECT_EQ(fileBytes(path("new.txt")), QByteArray("\r\n"));
}

TEST_F(TextFiles, WriteTextFileReportsFailureOnlyThroughItsResult) {
  EXPECT_EQ(WriteTextFile(path("no/such/folder/out.txt"), u8("x")), QString());
  EXPECT_EQ(WriteTextFile(dir_.path(), u8("x")), QString());
}

TEST_F(TextFiles, WriteBinaryFileWritesFromTheFirstByteWithoutTruncating) {
  WriteBinaryFile(path("data.bin"), QByteArray("\x00\x01\xFF", 3));
  EXPECT_EQ(fileBytes(path("data.bin")), QByteArray("\x00\x01\xFF", 3));
  WriteBinaryFile(path("data.bin"), "AB");
  EXPECT_EQ(fileBytes(path("data.bin")), QByteArray("AB\xFF", 3));
  WriteBinaryFile(path("no/such/folder/data.bin"), "AB");  // reports nothing, must not crash
}

// ReadRegularFile over what a folder of the user's can hold: each entry is made in a
// fresh folder, read with a limit of 16 bytes, and must give its bytes or say why not,
// at once (a named pipe without a writer must not block the read).
struct RegularFileCase {
  const char* name;
  void (*make)(const QString& path);
  QByteArray bytes;
  FileReadProblem problem;
};

void PrintTo(const RegularFileCase& c, std::ostream* os) { *os << c.name; }

void makeLink(const QString& path, const char* target) {
  ASSERT_EQ(::symlink(target, QFile::encodeName(path).constData()), 0);
}

const RegularFileCase kRegularFileCases[] = {
    {"PlainFile", [](const QString& p) { putBytes(p, "sixteen bytes ok"); }, "sixteen bytes ok", FileReadProblem::None},
    {"EmptyFile", [](const QString& p) { putBytes(p, QByteArray()); }, QByteArray(), FileReadProblem::None},
    {"LinkToAFile",
     [](const QString& p) {
       putBytes(p + QStringLiteral(".real"), "linked");
       makeLink(p, QFile::encodeName(p + QStringLiteral(".real")).constData());
     },
     "linked", FileReadProblem::None},
    {"OneByteTooLarge", [](const QString& p) { putBytes(p, "seventeen bytes!!"); }, QByteArray(),
     FileReadProblem::TooLarge},
    {"LinkToDevZero", [](const QString& p) { makeLink(p, "/dev/zero"); }, QByteArray(), FileReadProblem::NotRegular},
    {"NamedPipe", [](const QString& p) { ASSERT_EQ(::mkfifo(QFile::encodeName(p).constData(), 0600), 0); },
     QByteArray(), FileReadProblem::NotRegular},
    {"LinkToANamedPipe",
     [](const QString& p) {
       ASSERT_EQ(::mkfifo(QFile::encodeName(p + QStringLiteral(".fifo")).constData(), 0600), 0);
       makeLink(p, QFile::encodeName(p + QStringLiteral(".fifo")).constData());
     },
     QByteArray(), FileReadProblem::NotRegular},
    {"Folder", [](const QString& p) { ASSERT_TRUE(QDir().mkdir(p)); }, QByteArray(), FileReadProblem::NotRegular},
    {"Missing", [](const QString&) {}, QByteArray(), FileReadProblem::Missing},
    {"DanglingLink", [](const QString& p) { makeLink(p, "/nonexistent/target"); }, QByteArray(),
     FileReadProblem::Missing},
};

class RegularFiles : public ::testing::TestWithParam<RegularFileCase> {};

TEST_P(RegularFiles, GiveTheirBytesOrSayWhyNot) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("entry"));
  GetParam().make(path);
  FileReadProblem problem = FileReadProblem::Unreadable;
  const QByteArray bytes = ReadRegularFile(path, 16, &problem);
  EXPECT_EQ(problem, GetParam().problem);
  EXPECT_EQ(bytes, GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(Entries, RegularFiles, ::testing::ValuesIn(kRegularFileCases),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(TextFiles, ReadWholeFileRefusesAFileOverItsLimit) {
  QFile big(path("big.txt"));
  ASSERT_TRUE(big.open(QIODevice::WriteOnly));
  ASSERT_TRUE(big.resize(kMaxWholeFileBytes + 1));  // sparse: no disk or time spent
  big.close();
  EXPECT_EQ(ReadWholeFile(path("big.txt")), QString());
}

}  // namespace
}  // namespace turnavi
