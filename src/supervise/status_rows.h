#pragma once
// The bottom two rows of the screen for the door or for the sysop's status
// line. While a status page is on show the door has rows 1 to 23; with the
// rows hidden it has all 25, on the caller's screen and the local one, to
// write in and move the cursor to.
#include "doorkit/hooks.h"

namespace doorkit::internal {

using doorkit::DoorScreenRows;
using doorkit::HideStatusRows;
using doorkit::ShowStatusRows;

}  // namespace doorkit::internal
