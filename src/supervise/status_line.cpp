// Drawing the status rows and giving the door 23 or 25 screen lines.
#include "supervise/status_line.h"

#include "platform/pc/screen.h"
#include "session/exit_info_fields.h"
#include "session/host_config.h"
#include "session/session.h"
#include "supervise/status_pages.h"
#include "util/strings.h"

namespace doorkit::internal {

namespace {
constexpr uint8_t Blink = 128;
constexpr uint8_t LightGrey = 7;
constexpr uint8_t DoorLinesWithStatus = 23;

std::string RowText(const std::string& s) { return Cut(PadRight(s, ScreenCols), ScreenCols); }
}  // namespace

std::string StatusLine1(uint8_t page) { return BuildStatusPage(page).Line1; }
std::string StatusLine2(uint8_t page) { return BuildStatusPage(page).Line2; }

// 1-10 switch to a page, 11-20 redraw one even when it is on show.

void ShowStatusPage(uint8_t n) {
  if (n == StatusPage()) return;
  uint8_t p = n > LastStatusPage ? static_cast<uint8_t>(n - StatusRedraw) : n;
  if (p == 0 || p > LastStatusPage) return;

  const StatusLines lines = BuildStatusPage(p);
  const uint8_t savedAttr = Crt.LocalAttr;
  Crt.LocalAttr = p == NoStatusPage ? LightGrey : StatusColours();
  // Page 10 over page 10 leaves the bottom rows to the door's own text.
  if (!(p == NoStatusPage && StatusPage() == NoStatusPage)) {
    ScreenPut(0, 23, RowText(lines.Line1));
    ScreenPut(0, 24, RowText(lines.Line2));
  }
  if (p == 1 && GetByte(ExitImage(), Xi::WantsChat) != 0) {
    Crt.LocalAttr = static_cast<uint8_t>(HighlightColours() + Blink);
    ScreenPut(56, 24, "[WANTS CHAT]");
  }
  Crt.LocalAttr = savedAttr;

  // The window change homes the cursor; put it back where the door had it,
  // above the status rows when they come back.
  const int x = CrtWhereX();
  int y = CrtWhereY();
  if (p == NoStatusPage) {
    CrtWindow(1, 1, ScreenCols, ScreenRows);
  } else {
    CrtWindow(1, 1, ScreenCols, DoorLinesWithStatus);
    if (y > DoorLinesWithStatus) y = DoorLinesWithStatus;
  }
  CrtGotoXY(x, y);
  SetStatusPage(p);
}

void RedrawStatusPage(uint8_t page) { ShowStatusPage(static_cast<uint8_t>(page + StatusRedraw)); }
void RedrawStatusPage() { RedrawStatusPage(StatusPage()); }

void SetPageToHandBack(uint8_t page) { Session.PageToHandBack = page; }
uint8_t PageToHandBack() { return Session.PageToHandBack != 0 ? Session.PageToHandBack : StatusPage(); }

}  // namespace doorkit::internal
