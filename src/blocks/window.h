#pragma once
// A window (doorkit/blocks.h): a box drawn over the screen that puts back
// what it covered when it goes, on the sysop's screen and the caller's
// alike, with the cursor and colour as they were.
#include "blocks/box.h"
#include "doorkit/blocks.h"

namespace doorkit::internal {

using doorkit::Window;

}  // namespace doorkit::internal
