// The dispatchers that turn a channel's state event into calls on its client.
#pragma once

namespace turnavi::transfer {

class TransferChannel;

// Pool channel event: client := ClientRegistry[Tag]; client.StateChanged(state);
// state 11 → client.Error(ResponseCode, ResponseInfo); state 12 → client.DataReady(
// the whole body), once. A Tag that names no client gives no effect.
void DispatchPoolEvent(TransferChannel& channel, int state);

// Search channel event: the same steps, each guarded: an exception thrown by a
// client operation is swallowed and the next step goes on.
//
// The body is read whole from the channel's memory, so the one way its read can
// fail is that the client abandoned the request (Cancel or a new Execute) while
// handling StateChanged(12). Then, as after any Cancel, nothing more of that
// request reaches the client: no Error and no DataReady.
void DispatchSearchEvent(TransferChannel& channel, int state);

}  // namespace turnavi::transfer
