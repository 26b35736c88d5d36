#pragma once
// One choice of a menu (doorkit/blocks.h): its text and the letter that
// picks it.
#include <cstddef>

#include "doorkit/blocks.h"

namespace doorkit::internal {

using doorkit::MenuItem;
using doorkit::MenuItems;

// The first item whose hot key is c, in either case; items.size() when
// none is.
size_t ItemOfHotKey(const MenuItems& items, char c);
// Whether any item has a hot key.
bool AnyHotKey(const MenuItems& items);

}  // namespace doorkit::internal
