#pragma once
// The sysop's two status rows at the bottom of the local screen, in ten
// pages. Nothing of it is sent to the caller.
#include <cstdint>
#include <string>

#include "session/session.h"

namespace doorkit::internal {

void ShowStatusPage(uint8_t n);
// Page 1-10 drawn again, whether or not it is on show.
void RedrawStatusPage(uint8_t page);
// The page on show drawn again, after something wrote over the status rows.
void RedrawStatusPage();
// A door that takes the status rows away for a while names the page the
// host is to get back, so an end that comes before the door puts the rows
// back (a hang-up, a sysop command, the time limit, a run-time error) does
// not leave the BBS without its status line. 0: the page on show at the end.
void SetPageToHandBack(uint8_t page);
uint8_t PageToHandBack();
// The two lines of page p (1-10) as they would be drawn now.
std::string StatusLine1(uint8_t page);
std::string StatusLine2(uint8_t page);

}  // namespace doorkit::internal
