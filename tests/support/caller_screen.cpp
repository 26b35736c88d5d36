/*
 * Turns one cell of the received screen into the two bytes of a PC text cell.
 */
#include "support/caller_screen.h"

#include "platform/pc/cp437.h"

::Cell CallerScreen::PcCell(int x, int y) const {
  const char32_t glyph = Glyph(x, y);
  const CallerCell c = Cell(x, y);
  const int pc = glyph == 0 ? ' ' : UnicodeToCp437(glyph);
  // Foreground 15 on background 1, blinking, gives 0x0F | 0x10 | 0x80 = 0x9F.
  return ::Cell{static_cast<uint8_t>(pc < 0 ? '?' : pc),
                static_cast<uint8_t>(c.Fg | (c.Bg << 4) | (c.Blink ? 0x80 : 0))};
}
