// The flash cycle of the tray icon: each tick of the flash timer inverts the flash
// state and shows the second flash picture when the state is set, the first otherwise.
#pragma once

namespace turnavi::tray {

// The three pictures of the tray form.
enum class TrayPicture {
  Picture1,  // the steady icon
  Flash1,
  Flash2,
};

class FlashCycle {
 public:
  // One tick: inverts the state and returns the picture to show.
  TrayPicture tick() {
    state_ = !state_;
    return state_ ? TrayPicture::Flash2 : TrayPicture::Flash1;
  }
  bool state() const { return state_; }

 private:
  bool state_ = false;
};

}  // namespace turnavi::tray
