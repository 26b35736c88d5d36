#include "supervise/status_rows.h"

#include "session/session.h"
#include "supervise/status_line.h"
#include "term/local_emulation.h"

namespace doorkit {
using namespace internal;

void HideStatusRows() {
  if (StatusPage() == NoStatusPage) return;
  SetPageToHandBack(StatusPage());
  ShowStatusPage(NoStatusPage);
}

void ShowStatusRows() {
  const uint8_t page = PageToHandBack();
  // The page on show at the end is the host's again, whichever the sysop
  // picks from here on.
  SetPageToHandBack(0);
  ShowStatusPage(page);
}

int DoorScreenRows() { return EmulationBottomRow(); }

}  // namespace doorkit

