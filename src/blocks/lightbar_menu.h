#pragma once
// A lightbar menu: the items drawn one a row from a given place, the
// current one in a bar of its own colour. Up and Down move the bar (round
// from the last to the first), Home and End go to the ends, Enter chooses
// the item under the bar, an item's hot key chooses it at once, Esc leaves
// with no choice.
//
// A plain (ASCII) caller has no cursor to move, so there the same items
// come as a numbered list ("1) [V] View") and a prompt: a number or a hot
// key chooses, Esc leaves.
#include <cstddef>
#include <cstdint>
#include <optional>

#include "blocks/menu_item.h"

namespace doorkit::internal {

struct LightbarStyle {
  // Attribute bytes (background * 16 + foreground).
  uint8_t Normal = 0x07;   // light grey on black
  uint8_t Current = 0x70;  // black on light grey
  // Columns of blank on each side of an item's text inside its bar.
  uint8_t Margin = 1;
  size_t First = 0;        // the item the bar starts on
};

// Draws items from column x, row y (both from 1), one a row, every bar as
// wide as the widest item; returns the chosen item's index, or nothing for
// Esc. The door's colour is put back before it returns and the cursor is
// left after the bar of the item it stood on last.
std::optional<size_t> LightbarMenu(const MenuItems& items, uint8_t x, uint8_t y, const LightbarStyle& style = {});

}  // namespace doorkit::internal
