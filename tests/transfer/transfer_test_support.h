// Shared pieces of the transfer tests: a client that records what it is told, an
// in-process test server, and waiting on the event loop with a deadline.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "dev_server.h"
#include "transfer/http_interface.h"
#include "transfer/transfer_channel.h"
#include "transfer/transfer_channels.h"

namespace turnavi::transfer::testing {

// Runs the event loop until pred() holds or the time is up; returns pred().
inline bool WaitFor(const std::function<bool()>& pred, int timeoutMs = 10'000) {
  QDeadlineTimer deadline(timeoutMs);
  while (!pred() && !deadline.hasExpired()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
  }
  return pred();
}

// Runs the event loop for a while (to see that nothing more arrives).
inline void Spin(int ms) {
  QDeadlineTimer deadline(ms);
  while (!deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Records every call as text: "S<n>" for StateChanged, "E<code>" for Error, "D" for
// DataReady (the body is kept in `body`).
class RecordingClient : public HTTPInterface {
 public:
  explicit RecordingClient(QString name) : name_(std::move(name)) {}

  void DataReady(const QString& data) override {
    events.push_back("D");
    body = data;
    ++dataReadyCount;
  }
  void StateChanged(int state) override {
    events.push_back("S" + std::to_string(state));
    if (onState) onState(state);
  }
  void Error(int responseCode, const QString& responseInfo) override {
    events.push_back("E" + std::to_string(responseCode));
    info = responseInfo;
  }
  void SetNetObject(TransferChannel* obj) override {
    channel = obj;
    RegisterNetObject(this, name_, obj);
  }

  // The request has ended one way or the other.
  bool Ended() const { return dataReadyCount > 0 || HasEvent("S11"); }
  bool HasEvent(const std::string& e) const {
    for (const auto& x : events) {
      if (x == e) return true;
    }
    return false;
  }
  int Count(const std::string& e) const {
    int n = 0;
    for (const auto& x : events) n += (x == e) ? 1 : 0;
    return n;
  }

  TransferChannel* channel = nullptr;
  std::vector<std::string> events;
  QString body;
  QString info;
  int dataReadyCount = 0;
  std::function<void(int)> onState;

 private:
  QString name_;
};

// A test server on 127.0.0.1 (a free port), serving the source tree's data folder.
class ServerFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // Requests to the test server must not wander off to a proxy.
    for (const char* v : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy"}) {
      qunsetenv(v);
    }
    ClientRegistry::Clear();
    ASSERT_TRUE(server.start(0)) << server.errorString().toStdString();
  }
  void TearDown() override { ClientRegistry::Clear(); }

  QString Url(const QString& path) const {
    return QStringLiteral("http://127.0.0.1:%1%2").arg(server.port()).arg(path);
  }

  devserver::DevServer server{QStringLiteral(TURNAVI_SOURCE_DIR "/data")};
};

}  // namespace turnavi::transfer::testing
