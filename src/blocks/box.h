#pragma once
// A box of code page 437 line characters, single or double, drawn on both
// screens with its inside cleared.
#include <cstdint>

namespace doorkit::internal {

enum class BoxStyle : uint8_t { Single, Double };

// Draws the box with its top left corner at column x, row y (both from 1),
// w columns wide and h rows high counting its border (at least 2 each), in
// attribute colour (background * 16 + foreground), and clears its inside in
// the same colour. Leaves the cursor at the first place inside and the
// door's colour at colour, so text written next lands inside it. A box
// that reaches the screen's last cell (column 80 of row 25) would scroll
// the screen when that cell is written: keep it off that cell.
void DrawBox(uint8_t x, uint8_t y, uint8_t w, uint8_t h, BoxStyle style, uint8_t colour);

}  // namespace doorkit::internal
