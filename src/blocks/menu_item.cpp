/*
 * Finds menu items by hot key, where a key of 0 means the item has none.
 */
#include "blocks/menu_item.h"

#include <cctype>

namespace doorkit::internal {

namespace {
// The cast keeps characters above 127 from reaching toupper as negative values.
int Folded(char c) { return std::toupper(static_cast<unsigned char>(c)); }
}  // namespace

size_t ItemOfHotKey(const MenuItems& items, char c) {
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i].HotKey != 0 && Folded(items[i].HotKey) == Folded(c)) return i;
  return items.size();
}

bool AnyHotKey(const MenuItems& items) {
  for (const MenuItem& item : items)
    if (item.HotKey != 0) return true;
  return false;
}

}  // namespace doorkit::internal
