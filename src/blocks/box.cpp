#include "blocks/box.h"

#include <algorithm>
#include <string>

#include "blocks/colour_attr.h"
#include "platform/pc/text_device.h"
#include "session/session.h"
#include "term/control_codes.h"
#include "term/terminal.h"

namespace doorkit::internal {

namespace {

struct BoxChars {
  char TopLeft, TopRight, BottomLeft, BottomRight, Across, Down;
};

// Code page 437's line-drawing characters.
constexpr BoxChars SingleLine{'\xDA', '\xBF', '\xC0', '\xD9', '\xC4', '\xB3'};
constexpr BoxChars DoubleLine{'\xC9', '\xBB', '\xC8', '\xBC', '\xCD', '\xBA'};

// One row of the box: its two ends with a run between. An AVATAR caller
// gets the run as a repeat; any other the row in one write, since every
// write also serves the line and the keys.
void BoxRow(uint8_t x, uint8_t y, char left, char middle, char right, uint8_t inside) {
  DoorGotoXY(x, y);
  if (Session.AvatarMode) {
    Write(left);
    RepeatChar(static_cast<uint8_t>(middle), inside);
    Write(right);
  } else {
    Write(left + std::string(inside, middle) + right);
  }
}

}  // namespace

}  // namespace doorkit::internal

namespace doorkit {
using namespace internal;

void DrawBox(uint8_t x, uint8_t y, uint8_t w, uint8_t h, BoxStyle style, uint8_t colour) {
  w = std::max<uint8_t>(w, 2);
  h = std::max<uint8_t>(h, 2);
  const BoxChars& c = style == BoxStyle::Double ? DoubleLine : SingleLine;
  const auto inside = static_cast<uint8_t>(w - 2);
  SetDoorAttr(colour);
  BoxRow(x, y, c.TopLeft, c.Across, c.TopRight, inside);
  for (int row = 1; row < h - 1; ++row) BoxRow(x, static_cast<uint8_t>(y + row), c.Down, ' ', c.Down, inside);
  BoxRow(x, static_cast<uint8_t>(y + h - 1), c.BottomLeft, c.Across, c.BottomRight, inside);
  DoorGotoXY(static_cast<uint8_t>(x + 1), static_cast<uint8_t>(y + 1));
}

}  // namespace doorkit

