#pragma once
// A saved rectangle of the local screen sent to the caller again, so that
// both screens show what the rectangle held when it was saved.
#include "term/screen_save.h"

namespace doorkit::internal {

// Writes the block's cells through the door's output in their colours (the
// local screen is written too; RestoreScreen then puts it back cell for
// cell). A rectangle that reaches the window's bottom right corner leaves
// that last cell out, which would make a terminal scroll.
void SendSavedCells(const ScreenBlock& block);

}  // namespace doorkit::internal
