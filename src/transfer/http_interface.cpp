// Client registry and the shared part of binding a client to its channel.
#include "transfer/http_interface.h"

#include <QHash>

#include "transfer/transfer_channel.h"

namespace turnavi::transfer {
namespace {

// Never destroyed: clients that are themselves statics may unregister during exit,
// after a plain static registry would already be gone.
QHash<QString, HTTPInterface*>& registry() {
  static auto* entries = new QHash<QString, HTTPInterface*>();
  return *entries;
}

}  // namespace

HTTPInterface::~HTTPInterface() { ClientRegistry::Remove(this); }

void ClientRegistry::Set(const QString& name, HTTPInterface* client) {
  if (client == nullptr) {
    registry().remove(name);
    return;
  }
  registry().insert(name, client);
}

HTTPInterface* ClientRegistry::Find(const QString& name) { return registry().value(name, nullptr); }

int ClientRegistry::Count() { return static_cast<int>(registry().size()); }

void ClientRegistry::Remove(HTTPInterface* client) {
  auto& entries = registry();
  for (auto it = entries.begin(); it != entries.end();) {
    if (it.value() == client) {
      it = entries.erase(it);
    } else {
      ++it;
    }
  }
}

void ClientRegistry::Clear() { registry().clear(); }

bool IsReservedClientName(const QString& name) { return name == kDirectoryClientName; }

void RegisterNetObject(HTTPInterface* client, const QString& name, TransferChannel* channel) {
  ClientRegistry::Set(name, client);
  if (channel != nullptr) channel->SetTag(name);
}

}  // namespace turnavi::transfer
