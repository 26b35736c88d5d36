#pragma once
// A lightbar menu (doorkit/blocks.h): the items drawn one a row, the
// current one in a bar of its own colour; a numbered list on a plain
// caller.
#include "blocks/menu_item.h"
#include "doorkit/blocks.h"

namespace doorkit::internal {

using doorkit::LightbarMenu;
using doorkit::LightbarStyle;

}  // namespace doorkit::internal
