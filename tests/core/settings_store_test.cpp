// The settings store, its key table and its numbers, the same under every locale.
#include <gtest/gtest.h>

#include "support/qstring_printer.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "core/settings_number.h"
#include "core/settings_keys.h"
#include "core/settings_store.h"

namespace turnavi {
namespace {

QString u8(const char* text) { return QString::fromUtf8(text); }

class Settings : public ::testing::Test {
 protected:
  QString iniPath() const { return dir_.filePath(QStringLiteral("Turnavi.conf")); }
  void writeRaw(const QByteArray& bytes) {
    QFile file(iniPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
  }
  QTemporaryDir dir_;
};

TEST(SettingsLocation, ApplicationNameIsFolderAndFile) {
  EXPECT_TRUE(SettingsStore().fileName().endsWith(QStringLiteral("/Turnavi/Turnavi.conf")))
      << qPrintable(SettingsStore().fileName());
  EXPECT_TRUE(
      SettingsStore(QStringLiteral("core_tests")).fileName().endsWith(QStringLiteral("/core_tests/core_tests.conf")));
  // The tip-of-the-day flag lives under the executable's name.
  EXPECT_TRUE(SettingsStore::forExecutable().fileName().endsWith(QStringLiteral("/core_tests/core_tests.conf")))
      << qPrintable(SettingsStore::forExecutable().fileName());
}

TEST_F(Settings, EveryTextKeyReadsItsDefaultUntilWritten) {
  struct Case {
    settings::TextKey key;
    const char* expectedDefault;
  };
  const Case cases[] = {
      {settings::kProxyOn, "off"},      {settings::kHttpHost, ""},
      {settings::kHttpPort, ""},        {settings::kUserId, ""},
      {settings::kEngines, ""},         {settings::kFavoriteAuthors, ""},
      {settings::kFavoriteSources, ""}, {settings::kShowTipsAtStartup, "1"},
  };
  SettingsStore store = SettingsStore::atFile(iniPath());
  for (const Case& c : cases) {
    EXPECT_EQ(store.read(c.key), u8(c.expectedDefault)) << QString::fromUtf16(c.key.key).toStdString();
    store.write(c.key, u8("değer|ş, x"));
  }
  store.sync();
  const SettingsStore reopened = SettingsStore::atFile(iniPath());
  for (const Case& c : cases) EXPECT_EQ(reopened.read(c.key), u8("değer|ş, x"));
  // Sections and keys address values exactly as named.
  EXPECT_EQ(reopened.read(u8("Data"), u8("FavoriteSorces")), u8("değer|ş, x"));
  EXPECT_EQ(reopened.read(u8("Options"), u8("Show Tips at Startup")), u8("değer|ş, x"));
  EXPECT_EQ(reopened.read(u8("Data"), u8("favoritesorces"), u8("none")), u8("none"));
}

TEST(SettingsKeys, NumberDefaultsFollowTheirBasis) {
  // A first run on an 800 x 600 pixel screen at 15 twips per pixel.
  const double screenW = 12000, screenH = 9000;
  const double mainW = settings::kMainWidth.defaultFor(screenW);
  EXPECT_DOUBLE_EQ(mainW, 8400);
  EXPECT_DOUBLE_EQ(settings::kMainHeight.defaultFor(screenH), 6300);
  EXPECT_DOUBLE_EQ(settings::kMainTop.defaultFor(screenH), 0);
  EXPECT_DOUBLE_EQ(settings::kMainLeft.defaultFor(screenW), 0);
  EXPECT_DOUBLE_EQ(settings::kBarLeft.defaultFor(mainW), 2520);
  EXPECT_DOUBLE_EQ(settings::kColumn1.defaultFor(0), 3000);
  EXPECT_DOUBLE_EQ(settings::kColumn2.defaultFor(0), 3000);
  EXPECT_DOUBLE_EQ(settings::kColumn3.defaultFor(0), 1500);
}

TEST_F(Settings, NumbersRoundTripAndNonNumbersReadAsTheDefault) {
  {
    SettingsStore store = SettingsStore::atFile(iniPath());
    EXPECT_DOUBLE_EQ(store.readNumber(settings::kMainWidth, 8400), 8400);  // missing key
    store.writeNumber(settings::kMainWidth, 9645);
    store.writeNumber(settings::kBarLeft, 2520.5);
    store.write(u8("Results"), u8("column1"), u8("wide"));
    store.write(u8("Results"), u8("column2"), QString());
    store.write(u8("Results"), u8("column3"), u8(" 1200 "));
  }
  const SettingsStore store = SettingsStore::atFile(iniPath());
  EXPECT_DOUBLE_EQ(store.readNumber(settings::kMainWidth, 1), 9645);
  EXPECT_DOUBLE_EQ(store.readNumber(settings::kBarLeft, 1), 2520.5);
  EXPECT_DOUBLE_EQ(store.readNumber(settings::kColumn1, 3000), 3000);  // not a number
  EXPECT_DOUBLE_EQ(store.readNumber(settings::kColumn2, 3000), 3000);  // empty
  EXPECT_DOUBLE_EQ(store.readNumber(settings::kColumn3, 1500), 1200);
}

TEST_F(Settings, ACorruptFileGivesDefaults) {
  const char raw[] = "\x00\xFF[[[DeskTop\nMainWidth=\"unterminated\n=\n[Results]\ncolumn1=abc,def\n\xC3";
  writeRaw(QByteArray(raw, sizeof raw - 1));
  const SettingsStore store = SettingsStore::atFile(iniPath());
  EXPECT_DOUBLE_EQ(store.readNumber(settings::kMainWidth, 8400), 8400);
  EXPECT_DOUBLE_EQ(store.readNumber(settings::kColumn1, 3000), 3000);
  EXPECT_EQ(store.read(settings::kProxyOn), u8("off"));
  EXPECT_EQ(store.read(settings::kUserId), QString());
}

TEST_F(Settings, ACorruptFileIsRewrittenByTheNextWrite) {
  const char raw[] = "\xFF\xFE[DeskTop\n\x00garbage=\"\n";
  writeRaw(QByteArray(raw, sizeof raw - 1));
  {
    SettingsStore store = SettingsStore::atFile(iniPath());
    store.write(settings::kUserId, u8("20010307090512345"));
    store.writeNumber(settings::kMainWidth, 8400);
  }
  const SettingsStore reopened = SettingsStore::atFile(iniPath());
  EXPECT_EQ(reopened.read(settings::kUserId), u8("20010307090512345"));
  EXPECT_DOUBLE_EQ(reopened.readNumber(settings::kMainWidth, 1), 8400);
}

TEST_F(Settings, HandEditedListValueReadsAsText) {
  writeRaw("[Search]\nEngines=google, dmoz\n");
  EXPECT_EQ(SettingsStore::atFile(iniPath()).read(settings::kEngines), u8("google,dmoz"));
}

TEST(SettingsNumber, WritesOneFormForEveryLocale) {
  struct Case {
    double value;
    const char* text;
  };
  const Case cases[] = {
      {8400, "8400"}, {2520.5, "2520.5"}, {5997.9, "5997.9"}, {1234567, "1234567"},
      {0.1, "0.1"},   {-15, "-15"},       {0, "0"},           {12345678, "1.234568e+07"},
  };
  const QLocale saved;
  // Neither the default locale nor the system one changes the form.
  for (const QLocale& locale : {QLocale(QLocale::Turkish, QLocale::Turkey), QLocale(QLocale::German), QLocale::c()}) {
    QLocale::setDefault(locale);
    for (const Case& c : cases) {
      EXPECT_EQ(formatSettingsNumber(c.value), u8(c.text)) << c.text;
      const std::optional<double> back = parseSettingsNumber(u8(c.text), locale);
      ASSERT_TRUE(back.has_value()) << c.text;
      EXPECT_FLOAT_EQ(static_cast<float>(*back), static_cast<float>(c.value));
    }
  }
  QLocale::setDefault(saved);
}

TEST(SettingsNumber, ReadsWhatEarlierVersionsWroteUnderAnyLocale) {
  const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
  const QLocale german(QLocale::German, QLocale::Germany);
  const QLocale english(QLocale::English, QLocale::UnitedStates);
  const QLocale c = QLocale::c();
  struct Case {
    const char* text;
    double value;
  };
  // Written by earlier versions with the writer's locale: a decimal comma, or a dot.
  const Case cases[] = {
      {"5997,9", 5997.9}, {"2520,5", 2520.5}, {"-15,5", -15.5}, {" 0,25 ", 0.25},
      {"1,234", 1.234},   {"2520.5", 2520.5}, {"8400", 8400},   {"-120", -120},
  };
  for (const QLocale* reader : {&turkish, &german, &english, &c}) {
    for (const Case& k : cases) {
      const std::optional<double> value = parseSettingsNumber(u8(k.text), *reader);
      ASSERT_TRUE(value.has_value()) << k.text << " in " << reader->name().toStdString();
      EXPECT_DOUBLE_EQ(*value, k.value) << k.text << " in " << reader->name().toStdString();
    }
  }
  // Locales with signs of their own (digits, a minus), as earlier versions wrote them
  // (no group separators): read while the user still has that locale.
  const struct {
    QLocale locale;
    double value;
  } own[] = {{QLocale(QLocale::Arabic, QLocale::Egypt), 2520.5}, {QLocale(QLocale::Swedish, QLocale::Sweden), -2520.5}};
  for (auto [locale, value] : own) {
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    const QString written = locale.toString(value, 'g', 7);
    ASSERT_NE(written, QLocale::c().toString(value, 'g', 7));  // the locale does write other signs
    EXPECT_DOUBLE_EQ(parseSettingsNumber(written, locale).value_or(0), value) << written.toStdString();
  }
}

TEST(SettingsNumber, RejectsWhatIsNotANumber) {
  for (const char* text : {"", " ", "abc", "12px", "inf", "nan", "1,2,3,4", "--1", "1,5,", "1.5,2", ","}) {
    for (const QLocale& reader : {QLocale(QLocale::English), QLocale(QLocale::Turkish), QLocale::c()})
      EXPECT_FALSE(parseSettingsNumber(u8(text), reader).has_value()) << text << " in " << reader.name().toStdString();
  }
}

// The settings file a program started under one locale writes, read by the program
// started under another: real processes, each with the locale from its environment.
// The child runs this suite's SettingsNumberChild test with TURNAVI_SETTINGS_CHILD set
// to "write:<file>" or "read:<file>".
const settings::NumberKey* const kChildKeys[] = {&settings::kBarLeft, &settings::kMainWidth, &settings::kMainLeft,
                                                 &settings::kColumn1};
const double kChildValues[] = {5997.9, 9645, -120, 2520.5};

TEST(SettingsNumberChild, WritesOrReadsTheFileItIsGiven) {
  const QString job = qEnvironmentVariable("TURNAVI_SETTINGS_CHILD");
  if (job.isEmpty()) GTEST_SKIP() << "run by SettingsAcrossLocales in a child process";
  const QString file = job.section(u':', 1);
  if (job.startsWith(u"write:")) {
    // The locale really is the one the parent asked for.
    ASSERT_EQ(QLocale::system().decimalPoint(), qEnvironmentVariable("TURNAVI_DECIMAL_POINT"));
    SettingsStore store = SettingsStore::atFile(file);
    for (size_t i = 0; i < std::size(kChildKeys); ++i) store.writeNumber(*kChildKeys[i], kChildValues[i]);
    store.sync();
    return;
  }
  ASSERT_EQ(QLocale::system().decimalPoint(), qEnvironmentVariable("TURNAVI_DECIMAL_POINT"));
  const SettingsStore store = SettingsStore::atFile(file);
  for (size_t i = 0; i < std::size(kChildKeys); ++i)
    EXPECT_FLOAT_EQ(static_cast<float>(store.readNumber(*kChildKeys[i], -1)), static_cast<float>(kChildValues[i]))
        << QString::fromUtf16(kChildKeys[i]->key).toStdString();
}

class SettingsAcrossLocales : public Settings {
 protected:
  // Runs the child test under `locale`; true when it passed.
  bool child(const QString& locale, const QString& decimalPoint, const QString& job) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), locale);
    env.insert(QStringLiteral("TURNAVI_DECIMAL_POINT"), decimalPoint);
    env.insert(QStringLiteral("TURNAVI_SETTINGS_CHILD"), job);
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("--gtest_filter=SettingsNumberChild.*"), QStringLiteral("--gtest_brief=1")});
    if (!process.waitForFinished(120000)) return false;
    const bool passed = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    if (!passed) ADD_FAILURE() << locale.toStdString() << ": " << process.readAll().toStdString();
    return passed;
  }
};

TEST_F(SettingsAcrossLocales, WrittenUnderTurkishReadUnderCGermanAndEnglish) {
  ASSERT_TRUE(child(QStringLiteral("tr_TR.UTF-8"), QStringLiteral(","), QStringLiteral("write:") + iniPath()));
  QFile file(iniPath());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray written = file.readAll();
  EXPECT_TRUE(written.contains("Barleft=5997.9")) << written.toStdString();
  EXPECT_FALSE(written.contains(',')) << written.toStdString();
  file.close();

  // An earlier version's file, written under a Turkish locale.
  const QString old = dir_.filePath(QStringLiteral("old.conf"));
  QFile oldFile(old);
  ASSERT_TRUE(oldFile.open(QIODevice::WriteOnly));
  oldFile.write("[DeskTop]\nBarleft=\"5997,9\"\nMainWidth=9645\nMainLeft=-120\n[Results]\ncolumn1=\"2520,5\"\n");
  oldFile.close();

  const struct {
    const char* locale;
    const char* decimalPoint;
  } readers[] = {{"C", "."}, {"de_DE.UTF-8", ","}, {"en_US.UTF-8", "."}};
  for (const auto& r : readers) {
    EXPECT_TRUE(child(u8(r.locale), u8(r.decimalPoint), QStringLiteral("read:") + iniPath())) << r.locale;
    EXPECT_TRUE(child(u8(r.locale), u8(r.decimalPoint), QStringLiteral("read:") + old)) << r.locale << " (old file)";
  }
}

}  // namespace
}  // namespace turnavi
