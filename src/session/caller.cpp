/*
 * Each call reads its field afresh from ExitImage() and keeps no copy, so a value changed there
 * shows at once.
 */
#include "session/caller.h"

#include "session/exit_info_fields.h"
#include "session/session.h"

namespace doorkit::internal {

std::string CallerName() { return GetString(ExitImage(), Xi::UserName, 35); }

std::string CallerHandle() { return GetString(ExitImage(), Xi::Handle, 35); }

uint16_t MinutesLeft() { return GetWord(ExitImage(), Xi::TimeLeft); }

}  // namespace doorkit::internal
