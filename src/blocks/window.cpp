#include "blocks/window.h"

#include <exception>

#include "blocks/colour_attr.h"
#include "blocks/saved_cells.h"
#include "platform/pc/screen.h"
#include "platform/pc/text_device.h"
#include "term/screen_save.h"
#include "term/terminal.h"

namespace doorkit {
using namespace internal;

// What the window covers, kept behind the public class so the door's
// header needs none of the kit's screen types.
struct Window::Saved {
  int Unwinding;         // exceptions in flight when the window opened
  uint8_t Attr;          // the door's colour when the window opened
  int CursorX, CursorY;  // and the cursor
  ScreenBlock Under;     // what the window covers, as the local screen held it
};

Window::Window(uint8_t x, uint8_t y, uint8_t w, uint8_t h, BoxStyle style, uint8_t colour)
    : saved_(new Saved{std::uncaught_exceptions(), DoorAttr(), CrtWhereX(), CrtWhereY(), {}}) {
  SaveScreen(saved_->Under, x, y, w, h);
  DrawBox(x, y, w, h, style, colour);
}

Window::~Window() noexcept(false) {
  Saved& s = *saved_;
  if (!s.Under) return;
  if (std::uncaught_exceptions() > s.Unwinding) {
    RestoreScreen(s.Under);
    return;
  }
  SendSavedCells(s.Under);
  SetDoorAttr(s.Attr);
  DoorGotoXY(static_cast<uint8_t>(s.CursorX), static_cast<uint8_t>(s.CursorY));
  // The block puts the sysop's screen back cell for cell; the caller's
  // terminal keeps the colour it was just sent.
  const uint8_t remote = Term.RemoteAttr;
  RestoreScreen(s.Under);
  Term.RemoteAttr = remote;
  Crt.LocalAttr = s.Attr;
}

}  // namespace doorkit
