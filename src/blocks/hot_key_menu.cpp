/*
 * Lists the items, then reads keys until one matches a hot key, which is echoed before its item's
 * index is returned. Matching is left to the menu item lookup.
 */
#include "blocks/hot_key_menu.h"

#include <cctype>
#include <stdexcept>

#include "blocks/key.h"
#include "platform/pc/text_device.h"

namespace doorkit::internal {

namespace {

char Shown(char hotKey) { return static_cast<char>(std::toupper(static_cast<unsigned char>(hotKey))); }

}  // namespace

}  // namespace doorkit::internal

namespace doorkit {
using namespace internal;

size_t HotKeyMenu(const MenuItems& items, const std::string& prompt) {
  // With no hot key at all, the loop below could never return.
  if (!AnyHotKey(items)) throw std::invalid_argument("a hot-key menu needs an item with a hot key");
  for (const MenuItem& item : items) {
    if (item.HotKey != 0)
      WriteLn("[", Shown(item.HotKey), "] ", item.Text);
    else
      WriteLn("    ", item.Text);
  }
  Write(prompt);
  for (;;) {
    const Key key = ReadKey();
    if (!IsCharKey(key) || KeyChar(key) == '\0') continue;
    const size_t chosen = ItemOfHotKey(items, KeyChar(key));
    // The item count means no match: the key is dropped without an echo.
    if (chosen == items.size()) continue;
    WriteLn(Shown(items[chosen].HotKey));
    return chosen;
  }
}

}  // namespace doorkit

