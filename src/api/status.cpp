// The sysop's status rows.
#include "doorkit/status.h"

#include "session/session.h"
#include "supervise/status_line.h"

namespace doorkit {

// Page numbers pass through untranslated, so both constants must agree.
static_assert(NoStatusPage == internal::NoStatusPage);

int StatusPage() { return internal::StatusPage(); }
// Only the low 8 bits count: 266 becomes 10, hiding the rows.
void ShowStatusPage(int page) { internal::ShowStatusPage(static_cast<uint8_t>(page)); }
void SetPageToHandBack(int page) { internal::SetPageToHandBack(static_cast<uint8_t>(page)); }

}  // namespace doorkit
