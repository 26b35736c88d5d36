#pragma once
// The bottom two rows of the screen for the door or for the sysop's status
// line. While a status page is on show the door has rows 1 to 23; with the
// rows hidden it has all 25, on the caller's screen and the local one, to
// write in and move the cursor to.
namespace doorkit::internal {

// Gives rows 24 and 25 to the door. The page on show is the one the BBS
// gets back however the door ends, unless ShowStatusRows comes first.
void HideStatusRows();
// Gives the two rows back to the page that was on show when the door hid
// them; what the door wrote there stays on the caller's screen only. The
// cursor, when it was below row 23, goes up to row 23.
void ShowStatusRows();
// The rows the door has: 25 with the status rows hidden, 23 otherwise.
int DoorScreenRows();

}  // namespace doorkit::internal
