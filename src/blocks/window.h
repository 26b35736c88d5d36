#pragma once
// A window: a box drawn over the screen that puts back what it covered when
// it goes, on the sysop's screen and the caller's alike, with the cursor
// and colour as they were. Windows nest: each one put back in the reverse
// order of opening gives back the screen as it was before the first.
//
//   {
//     Window help(20, 5, 40, 10, BoxStyle::Double, 0x1F);
//     WriteLn("Help text");
//     Pause();
//   }  // the screen under the box is back
#include <cstdint>

#include "blocks/box.h"
#include "term/screen_save.h"

namespace doorkit::internal {

class Window {
 public:
  // Saves the rectangle (x, y, w, h as DrawBox takes them), then draws the
  // box there; the cursor and colour are left inside it as DrawBox leaves
  // them.
  Window(uint8_t x, uint8_t y, uint8_t w, uint8_t h, BoxStyle style, uint8_t colour);
  // Puts the covered cells back. When the call is ending (the kit's end
  // thrown through the window's scope) only the sysop's screen is put back;
  // a carrier lost while the caller's screen is redrawn ends the call from
  // here, as any write would.
  ~Window() noexcept(false);
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

 private:
  int unwinding_;          // exceptions in flight when the window opened
  uint8_t attr_;           // the door's colour when the window opened
  int cursorX_, cursorY_;  // and the cursor
  ScreenBlock under_;      // what the window covers, as the local screen held it
};

}  // namespace doorkit::internal
