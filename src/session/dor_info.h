#pragma once
// DORINFO1.DEF gives the COM port; USERON.BBS the node, from the caller's
// entry (user_on.h).

namespace doorkit::internal {

void ReadDorInfo();

}  // namespace doorkit::internal
