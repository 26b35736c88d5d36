#pragma once
/// @file
/// The sysop's two status rows at the bottom of the local screen, in ten
/// pages (F1-F10). A door that wants all 25 rows hides them and, however
/// the call ends, the BBS gets a page back:
///
///   const int saved = doorkit::StatusPage();
///   doorkit::SetPageToHandBack(saved);     // for an end before the door's own
///   doorkit::ShowStatusPage(doorkit::NoStatusPage);
///   ...                                    // ScreenRows() is 25 now
///   doorkit::ShowStatusPage(saved);

namespace doorkit {

/// The page that draws no rows and gives the door the whole screen.
constexpr int NoStatusPage = 10;
/// The page on show, 1-10.
int StatusPage();
/// Shows page 1-10 (NoStatusPage hides the rows).
void ShowStatusPage(int page);
/// The page the BBS gets back at the end of the call; 0: the one on show then.
void SetPageToHandBack(int page);

}  // namespace doorkit
