#include "blocks/window.h"

#include <exception>

#include "blocks/colour_attr.h"
#include "blocks/saved_cells.h"
#include "platform/pc/screen.h"
#include "platform/pc/text_device.h"
#include "term/terminal.h"

namespace doorkit::internal {

Window::Window(uint8_t x, uint8_t y, uint8_t w, uint8_t h, BoxStyle style, uint8_t colour)
    : unwinding_(std::uncaught_exceptions()), attr_(DoorAttr()), cursorX_(CrtWhereX()), cursorY_(CrtWhereY()) {
  SaveScreen(under_, x, y, w, h);
  DrawBox(x, y, w, h, style, colour);
}

Window::~Window() noexcept(false) {
  if (!under_) return;
  if (std::uncaught_exceptions() > unwinding_) {
    RestoreScreen(under_);
    return;
  }
  SendSavedCells(under_);
  SetDoorAttr(attr_);
  DoorGotoXY(static_cast<uint8_t>(cursorX_), static_cast<uint8_t>(cursorY_));
  // The block puts the sysop's screen back cell for cell; the caller's
  // terminal keeps the colour it was just sent.
  const uint8_t remote = Term.RemoteAttr;
  RestoreScreen(under_);
  Term.RemoteAttr = remote;
  Crt.LocalAttr = attr_;
}

}  // namespace doorkit::internal
