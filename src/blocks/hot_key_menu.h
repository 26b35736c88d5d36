#pragma once
// A hot-key menu (doorkit/blocks.h): the items listed one a row as
// "[V] View", a prompt, and the letter the caller types (in either case)
// picks one at once, with no Enter.
#include "blocks/menu_item.h"
#include "doorkit/blocks.h"

namespace doorkit::internal {

using doorkit::DefaultMenuPrompt;
using doorkit::HotKeyMenu;

}  // namespace doorkit::internal
