// Colour changes on both screens: the local attribute first, then the
// difference sent to a caller whose terminal shows colours.
#include "platform/pc/screen.h"
#include "session/session.h"
#include "term/terminal.h"

namespace doorkit::internal {

namespace {

void SendIfColourCaller() {
  if (Session.DoorActive && (Session.AnsiMode || Session.AvatarMode)) SendAttr();
}

}  // namespace

void DoorTextColor(uint8_t c) {
  Crt.LocalAttr = static_cast<uint8_t>((Crt.LocalAttr & 0x70) | (c & 0x0F) | (c > 15 ? 0x80 : 0));
  SendIfColourCaller();
}

void DoorTextBackground(uint8_t c) {
  Crt.LocalAttr = static_cast<uint8_t>((Crt.LocalAttr & 0x8F) | ((c & 0x07) << 4));
  SendIfColourCaller();
}

void DoorHighVideo() {
  Crt.LocalAttr |= 0x08;
  SendIfColourCaller();
}

void DoorLowVideo() {
  Crt.LocalAttr &= static_cast<uint8_t>(~0x08);
  SendIfColourCaller();
}

}  // namespace doorkit::internal
