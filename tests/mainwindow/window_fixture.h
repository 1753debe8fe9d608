// Shared pieces of the main-window tests: a recording stand-in for the browser, a
// recording stand-in for message boxes and the save dialog, and a settings store in a
// temporary folder.
#pragma once

#include <QTemporaryDir>
#include <QWidget>

#include <deque>
#include <memory>
#include <optional>

#include "core/settings_store.h"
#include "mainwindow/browser.h"
#include "mainwindow/main_window.h"
#include "mainwindow/prompts.h"

namespace turnavi::mainwindow::testing {

struct Navigation {
  QString browser;
  QString url;
  QString target;
  bool operator==(const Navigation&) const = default;
};

// Records every navigation of every browser it makes, in order.
class RecordingBrowser : public Browser {
 public:
  RecordingBrowser(const QString& name, QWidget* parent, std::vector<Navigation>* log)
      : name_(name), view_(new QWidget(parent)), log_(log) {
    view_->setObjectName(name);
  }
  QWidget* view() override { return view_; }
  void navigate(const QString& url, const QString& target) override { log_->push_back({name_, url, target}); }
  void sayStatus(const QString& text) { emit statusTextChange(text); }

 private:
  QString name_;
  QWidget* view_;
  std::vector<Navigation>* log_;
};

class RecordingPrompts : public UserPrompts {
 public:
  void message(QWidget*, const QString& text) override { messages.push_back(text); }
  // Failures are recorded with the messages (in order) and, apart, as errors.
  void error(QWidget*, const QString& text) override {
    messages.push_back(text);
    errors.push_back(text);
  }
  // A message with details: its summary among the messages, its details apart.
  void details(QWidget*, const QString& summary, const QString& text) override {
    messages.push_back(summary);
    detailTexts.push_back(text);
  }
  std::optional<SaveChoice> askSaveFile(QWidget*, const QStringList& f, int preselected,
                                        const QString& suggested) override {
    filters = f;
    preselectedType = preselected;
    suggestedPaths.push_back(suggested);
    if (answers.empty()) return std::nullopt;
    auto a = answers.front();
    answers.pop_front();
    return a;
  }
  std::vector<QString> messages;
  std::vector<QString> errors;
  std::vector<QString> detailTexts;
  std::deque<std::optional<SaveChoice>> answers;
  std::vector<QString> suggestedPaths;
  // Questions asked, and the answers given in order (none left: "Hayır").
  bool confirm(QWidget*, const QString& text) override {
    questions.push_back(text);
    if (confirmAnswers.empty()) return false;
    const bool a = confirmAnswers.front();
    confirmAnswers.pop_front();
    return a;
  }
  std::vector<QString> questions;
  std::deque<bool> confirmAnswers;
  QStringList filters;
  int preselectedType = 0;
};

// A settings store in its own temporary folder.
struct TempSettings {
  QTemporaryDir dir;
  QString path() const { return dir.filePath(QStringLiteral("Turnavi.conf")); }
  SettingsStore open() const { return SettingsStore::atFile(path()); }
};

// One engine whose script never asks for a page and ends at once: enough for a window
// without a network.
inline QString quietEngineDocument() {
  return QStringLiteral(
      "<?xml version=\"1.0\"?><Turnavi><SearchEngines>"
      "<SearchEngine name=\"alpha\" caption=\"Alpha\"><ScriptCode><![CDATA[\n"
      "Sub Query()\n  Done\nEnd Sub\nSub DataReady()\nEnd Sub\n]]></ScriptCode></SearchEngine>"
      "<SearchEngine name=\"beta\" caption=\"Beta\"><ScriptCode><![CDATA[\n"
      "Sub Query()\n  Done\nEnd Sub\nSub DataReady()\nEnd Sub\n]]></ScriptCode></SearchEngine>"
      "</SearchEngines></Turnavi>");
}

// A loaded main window with recording stand-ins.
struct WindowUnderTest {
  explicit WindowUnderTest(const QString& engines = quietEngineDocument(), bool development = false)
      : store(settings.open()) {
    MainWindowOptions o;
    o.developmentMode = development;
    o.programFolder = QStringLiteral(TURNAVI_SOURCE_DIR "/data/clips");
    o.searchEnginesText = engines;
    o.browserFactory = [this](const QString& name, QWidget* parent) {
      auto* b = new RecordingBrowser(name, parent, &navigations);
      browsers.push_back(b);
      return b;
    };
    o.prompts = &prompts;
    o.clockMs = [this] { return nowMs; };
    o.random = [this] { return random; };
    window = std::make_unique<frmMain>(store, std::move(o));
  }
  void load() { window->Form_Load(); }
  RecordingBrowser* browser(const QString& name) const {
    for (auto* b : browsers)
      if (b->objectName() == name || b->view()->objectName() == name) return b;
    return nullptr;
  }

  TempSettings settings;
  SettingsStore store;
  std::vector<Navigation> navigations;
  std::vector<RecordingBrowser*> browsers;
  RecordingPrompts prompts;
  double nowMs = 1'000'000;
  double random = 0.5;
  std::unique_ptr<frmMain> window;
};

}  // namespace turnavi::mainwindow::testing
