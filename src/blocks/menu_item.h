#pragma once
// One choice of a menu: its text and the letter that picks it.
#include <cstddef>
#include <string>
#include <vector>

namespace doorkit::internal {

struct MenuItem {
  // A letter or digit, matched in either case; 0 for an item chosen only
  // by moving to it (a lightbar) or by its number (a plain list).
  char HotKey = 0;
  std::string Text;
};
using MenuItems = std::vector<MenuItem>;

// The first item whose hot key is c, in either case; items.size() when
// none is.
size_t ItemOfHotKey(const MenuItems& items, char c);
// Whether any item has a hot key.
bool AnyHotKey(const MenuItems& items);

}  // namespace doorkit::internal
