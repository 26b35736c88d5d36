/*
 * Splits a packed attribute byte into the terminal's background and foreground calls, and reads
 * the door's colour back from the local screen's state.
 */
#include "blocks/colour_attr.h"

#include "platform/pc/screen.h"
#include "term/terminal.h"

namespace doorkit::internal {

namespace {
constexpr uint8_t BlinkBit = 0x80;
// DoorTextColor takes blink as a foreground above 15.
constexpr uint8_t BlinkingForeground = 16;
}  // namespace

void SetDoorAttr(uint8_t attr) {
  // 0x9E gives background 1 and foreground 14 + 16 = 30.
  DoorTextBackground(static_cast<uint8_t>((attr >> 4) & 0x07));
  DoorTextColor(static_cast<uint8_t>((attr & 0x0F) + ((attr & BlinkBit) != 0 ? BlinkingForeground : 0)));
}

uint8_t DoorAttr() { return Crt.LocalAttr; }

}  // namespace doorkit::internal
