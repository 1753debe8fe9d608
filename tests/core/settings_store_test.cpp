// The settings store, its key table and numbers kept with the locale.
#include <gtest/gtest.h>

#include "support/qstring_printer.h"

#include <QFile>
#include <QTemporaryDir>

#include "core/locale_number.h"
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

TEST(LocaleNumber, WritesAndReadsWithTheLocaleConventions) {
  const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
  const QLocale english(QLocale::English, QLocale::UnitedStates);
  struct Case {
    double value;
    const QLocale* locale;
    const char* text;
  };
  const Case cases[] = {
      {8400, &turkish, "8400"},       {2520.5, &turkish, "2520,5"}, {2520.5, &english, "2520.5"},
      {1234567, &turkish, "1234567"}, {0.1, &english, "0.1"},       {-15, &english, "-15"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(formatLocaleNumber(c.value, *c.locale), u8(c.text));
    const std::optional<double> back = parseLocaleNumber(u8(c.text), *c.locale);
    ASSERT_TRUE(back.has_value()) << c.text;
    EXPECT_FLOAT_EQ(static_cast<float>(*back), static_cast<float>(c.value));
  }
}

TEST(LocaleNumber, RejectsWhatIsNotANumber) {
  for (const char* text : {"", " ", "abc", "12px", "inf", "nan", "1,2,3,4", "--1"}) {
    EXPECT_FALSE(parseLocaleNumber(u8(text), QLocale(QLocale::English)).has_value()) << text;
  }
  // A value written in another locale still reads through the C locale.
  EXPECT_DOUBLE_EQ(parseLocaleNumber(u8("2520.5"), QLocale(QLocale::Turkish, QLocale::Turkey)).value_or(0), 2520.5);
}

}  // namespace
}  // namespace turnavi
