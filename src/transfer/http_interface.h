// The transfer client contract and the process-wide registry of clients.
//
// How a client is bound to a channel (every client does it alike, once, in its
// SetNetObject):
//   void CSomething::SetNetObject(TransferChannel* obj) {
//     channel_ = obj;                                   // 1. keep the channel
//     turnavi::transfer::RegisterNetObject(this, name_, obj);  // 2. + 3.
//   }
// RegisterNetObject puts the client into ClientRegistry under its name (replacing
// whoever held that name) and sets the channel's Tag to the name. From then on the
// channel's dispatcher (see transfer_channels.h) looks the client up by the Tag on
// every state event.
//
// Events a client receives for one request, all on the UI thread, never from inside
// Execute/Cancel themselves:
//   StateChanged(1) ... StateChanged(10), StateChanged(12), DataReady(body)   success
//   StateChanged(1) ... StateChanged(k), StateChanged(11), Error(code, info)  failure
// A response with an HTTP status of 400 or more is a success: its body arrives.
// After Cancel(), or once a new Execute() has replaced the request, nothing more of
// the old request reaches the client.
#pragma once

#include <QString>

namespace turnavi::transfer {

class TransferChannel;

// Implemented by every transfer client (the directory client, each search engine).
class HTTPInterface {
 public:
  // Removes the client from ClientRegistry, so the registry never points at a dead
  // object.
  virtual ~HTTPInterface();

  // The complete response body, decoded to text (state 12 reached).
  virtual void DataReady(const QString& data) = 0;
  // Every state event, before anything else is done for it.
  virtual void StateChanged(int state) = 0;
  // State 11: the channel's ResponseCode and ResponseInfo.
  virtual void Error(int responseCode, const QString& responseInfo) = 0;
  // Binds the client to its channel (see the comment at the top of this file).
  virtual void SetNetObject(TransferChannel* obj) = 0;

 protected:
  HTTPInterface() = default;
  HTTPInterface(const HTTPInterface&) = delete;
  HTTPInterface& operator=(const HTTPInterface&) = delete;
};

// Client name → client. Names compare case-sensitively; one namespace for all
// clients ("objGazeteler" for the directory client, the engine names for engines).
// Entries are added or replaced by SetNetObject and stay until the program ends;
// the registry does not own its clients (their owners live as long as the
// program), and a client that is destroyed anyway takes its entries with it.
class ClientRegistry {
 public:
  static void Set(const QString& name, HTTPInterface* client);
  // nullptr when no client is registered under the name.
  static HTTPInterface* Find(const QString& name);
  static bool Contains(const QString& name) { return Find(name) != nullptr; }
  static int Count();
  // Drops every entry that points at the client (used by ~HTTPInterface).
  static void Remove(HTTPInterface* client);
  // Empties the registry (tests).
  static void Clear();
};

// The directory client's name in ClientRegistry.
inline const QString kDirectoryClientName = QStringLiteral("objGazeteler");

// True for the names of the transfer clients that are not search engines (the
// directory client's). An engine bearing one would take that client's registry entry
// and receive its channel's events, so engine definitions may not use them.
bool IsReservedClientName(const QString& name);

// Steps 2 and 3 of binding: ClientRegistry[name] := client; channel's Tag := name.
// The channel may be null (the registry entry is still made).
void RegisterNetObject(HTTPInterface* client, const QString& name, TransferChannel* channel);

}  // namespace turnavi::transfer
