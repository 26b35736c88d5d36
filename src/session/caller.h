#pragma once
// The caller as a door sees them: the names and the time left, read from
// the session record, so a door need not know the host file's layout.
#include <cstdint>
#include <string>

namespace doorkit::internal {

// The caller's real name, as the BBS knows them.
std::string CallerName();
// The name the caller goes by on this BBS; empty when they have none.
std::string CallerHandle();
// The minutes left of this call; the kit counts them down as the call runs
// and ends the call when none are left.
uint16_t MinutesLeft();

}  // namespace doorkit::internal
