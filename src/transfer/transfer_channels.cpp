// Owner of the InetPool and InetSearch channel arrays, with their dispatchers wired.
#include "transfer/transfer_channels.h"

#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkProxyFactory>

#include "transfer/channel_dispatch.h"
#include "transfer/transfer_channel.h"

namespace turnavi::transfer {

TransferChannels::TransferChannels(QObject* parent)
    : QObject(parent),
      manager_(std::make_unique<QNetworkAccessManager>()),
      connectTimeoutMs_(TransferChannel::kDefaultConnectTimeoutMs),
      idleTimeoutMs_(TransferChannel::kDefaultIdleTimeoutMs) {
  QNetworkProxyFactory::setUseSystemConfiguration(true);
  pool_.push_back(MakeChannel(0, false));
  search_.push_back(MakeChannel(0, true));
}

TransferChannels::~TransferChannels() {
  // Channels go before the manager whose replies they hold.
  for (TransferChannel* c : pool_) delete c;
  for (TransferChannel* c : search_) delete c;
}

TransferChannel* TransferChannels::MakeChannel(int index, bool search) {
  auto* channel = new TransferChannel(index, manager_.get(), this);
  channel->SetConnectTimeoutMs(connectTimeoutMs_);
  channel->SetIdleTimeoutMs(idleTimeoutMs_);
  channel->SetFixtureManager(fixtureManager_.get());
  if (search) {
    connect(channel, &TransferChannel::StateChanged, this,
            [channel](int, int state) { DispatchSearchEvent(*channel, state); });
  } else {
    connect(channel, &TransferChannel::StateChanged, this,
            [channel](int, int state) { DispatchPoolEvent(*channel, state); });
  }
  return channel;
}

TransferChannel* TransferChannels::InetPool(int index) const {
  if (index < 0 || index >= PoolCount()) return nullptr;
  return pool_[static_cast<size_t>(index)];
}

TransferChannel* TransferChannels::InetSearch(int index) const {
  if (index < 0 || index >= SearchCount()) return nullptr;
  return search_[static_cast<size_t>(index)];
}

TransferChannel* TransferChannels::LoadInetSearch(int index) {
  if (index < 0) return nullptr;
  while (SearchCount() <= index) search_.push_back(MakeChannel(SearchCount(), true));
  return search_[static_cast<size_t>(index)];
}

bool TransferChannels::RouteSecureToFixtures(const QHostAddress& address, quint16 port) {
  if (!address.isLoopback() || port == 0) return false;
  if (!fixtureManager_) fixtureManager_ = std::make_unique<QNetworkAccessManager>();
  fixtureManager_->setProxy(QNetworkProxy(QNetworkProxy::HttpProxy, address.toString(), port));
  for (auto* list : {&pool_, &search_}) {
    for (TransferChannel* c : *list) c->SetFixtureManager(fixtureManager_.get());
  }
  return true;
}

void TransferChannels::CancelAll() {
  for (TransferChannel* c : pool_) c->Cancel();
  for (TransferChannel* c : search_) c->Cancel();
}

void TransferChannels::SetTimeouts(int connectTimeoutMs, int idleTimeoutMs) {
  connectTimeoutMs_ = connectTimeoutMs;
  idleTimeoutMs_ = idleTimeoutMs;
  for (auto* list : {&pool_, &search_}) {
    for (TransferChannel* c : *list) {
      c->SetConnectTimeoutMs(connectTimeoutMs);
      c->SetIdleTimeoutMs(idleTimeoutMs);
    }
  }
}

}  // namespace turnavi::transfer
