#pragma once
// A hot-key menu: the items listed one a row as "[V] View", a prompt, and
// the letter the caller types (in either case) picks one at once, with no
// Enter. It works on every terminal, plain ones included.
#include <cstddef>
#include <string>

#include "blocks/menu_item.h"

namespace doorkit::internal {

inline constexpr const char* DefaultMenuPrompt = "Your choice: ";

// Lists items from the cursor on, writes prompt, and waits for a key that
// is one of the items' hot keys (others are ignored); echoes the item's
// letter and ends the row. Returns the chosen item's index. Items without
// a hot key are listed but cannot be chosen here; a menu with no hot key
// at all is the door's mistake and would wait for ever, so it throws
// std::invalid_argument.
size_t HotKeyMenu(const MenuItems& items, const std::string& prompt = DefaultMenuPrompt);

}  // namespace doorkit::internal
