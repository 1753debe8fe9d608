// Pool and search dispatchers: one state event of a channel → calls on its client.
#include "transfer/channel_dispatch.h"

#include <exception>

#include "transfer/http_interface.h"
#include "transfer/transfer_channel.h"
#include "transfer/transfer_texts.h"

namespace turnavi::transfer {
namespace {

// Runs one step; an exception from the client skips the step.
template <typename Step>
void RunStep(Step&& step) {
  try {
    step();
  } catch (...) {
    // A failing client operation does not stop the handler.
  }
}

void Dispatch(TransferChannel& channel, int state) {
  HTTPInterface* client = ClientRegistry::Find(channel.Tag());
  if (client == nullptr) return;
  const quint64 request = channel.RequestId();
  RunStep([&] { client->StateChanged(state); });
  // The client may have cancelled or restarted the request, or re-bound the name,
  // while handling the state: then the rest of this event is not its business.
  if (channel.RequestId() != request) return;
  client = ClientRegistry::Find(channel.Tag());
  if (client == nullptr) return;
  if (state == StateError) {
    RunStep([&] { client->Error(channel.ResponseCode(), channel.ResponseInfo()); });
  } else if (state == StateResponseCompleted) {
    const QString body = channel.Body();
    RunStep([&] { client->DataReady(body); });
  }
}

}  // namespace

// The pool channel's one client is the directory client; an exception escaping a Qt
// slot would end the program, so the pool dispatcher guards its steps as well.
void DispatchPoolEvent(TransferChannel& channel, int state) { Dispatch(channel, state); }

void DispatchSearchEvent(TransferChannel& channel, int state) { Dispatch(channel, state); }

}  // namespace turnavi::transfer
