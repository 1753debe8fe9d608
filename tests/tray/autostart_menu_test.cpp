// The development-mode Test menu asks before it registers the program to start with
// every user's session, then says where it wrote, or shows a failed registration in an
// error box.
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QTemporaryDir>

#include "core/autostart.h"
#include "mainwindow/window_fixture.h"

using namespace turnavi;

namespace {

// Points the machine-wide configuration at `dirs` for the life of the guard.
struct ConfigDirsGuard {
  explicit ConfigDirsGuard(const QByteArray& dirs) : saved(qgetenv("XDG_CONFIG_DIRS")) {
    qputenv("XDG_CONFIG_DIRS", dirs);
  }
  ~ConfigDirsGuard() {
    if (saved.isNull())
      qunsetenv("XDG_CONFIG_DIRS");
    else
      qputenv("XDG_CONFIG_DIRS", saved);
  }
  QByteArray saved;
};

}  // namespace

TEST(TestMenu, RegistersTheProgramAndSaysSoOrShowsTheError) {
  QTemporaryDir tmp;
  ASSERT_TRUE(tmp.isValid());
  mainwindow::testing::WindowUnderTest w(mainwindow::testing::quietEngineDocument(), true);
  w.load();
  w.window->mnuTest()->setVisible(true);

  {
    const ConfigDirsGuard guard(tmp.path().toUtf8() + "/xdg");
    const QString entry = tmp.path() + QStringLiteral("/xdg/autostart/turnavi.desktop");
    // "Hayır": nothing is written, nothing more is said.
    w.prompts.confirmAnswers.push_back(false);
    w.window->mnuTest()->trigger();
    ASSERT_EQ(w.prompts.questions.size(), 1u);
    EXPECT_TRUE(w.prompts.questions[0].contains(QStringLiteral("bütün kullanıcılar"))) << w.prompts.questions[0].toStdString();
    EXPECT_TRUE(w.prompts.questions[0].endsWith(entry)) << w.prompts.questions[0].toStdString();
    EXPECT_TRUE(w.prompts.messages.empty());
    EXPECT_FALSE(QFile::exists(entry));
    // "Evet": written, and the answer names the file.
    w.prompts.confirmAnswers.push_back(true);
    w.window->mnuTest()->trigger();
    EXPECT_EQ(w.prompts.messages,
              std::vector<QString>{mainwindow::kAutoStartDone + QStringLiteral("\nYazılan dosya: ") + entry});
    EXPECT_TRUE(w.prompts.errors.empty());
    EXPECT_TRUE(QFile::exists(entry));
  }

  // A configuration folder below a regular file cannot be made.
  QFile blocker(tmp.path() + QStringLiteral("/file"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  const ConfigDirsGuard guard(tmp.path().toUtf8() + "/file/xdg");
  w.prompts.messages.clear();
  w.prompts.confirmAnswers.push_back(true);
  w.window->mnuTest()->trigger();
  ASSERT_EQ(w.prompts.messages.size(), 1u);
  EXPECT_EQ(w.prompts.errors, w.prompts.messages);
  // The user reads the reason in Turkish, naming the entry that could not be written.
  EXPECT_EQ(w.prompts.messages[0], QStringLiteral("Turnavi oturum açılışında başlayacak biçimde kaydedilemedi: \"") +
                                       tmp.path() +
                                       QStringLiteral("/file/xdg/autostart/turnavi.desktop\" dosyası yazılamadı "
                                                      "(yönetici izni gerekebilir)."));
}
