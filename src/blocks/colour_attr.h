#pragma once
// A whole PC attribute byte (background * 16 + foreground, +128 blinks) as
// the door's colour, on both screens: the blocks take their colours as one
// byte each, the way the screen holds them.
#include <cstdint>

namespace doorkit::internal {

void SetDoorAttr(uint8_t attr);
// The door's colour now, in the same form.
uint8_t DoorAttr();

}  // namespace doorkit::internal
