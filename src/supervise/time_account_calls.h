#pragma once
// What the time account calls as each minute is charged while the session
// warns of its time (Timing.TimeWarningsOn): the door's warning in its last
// minutes. The spine fills the table once as the program starts (WireKit);
// no reset clears it. An empty entry warns of nothing.
#include <cstdint>

namespace doorkit::internal {

struct TimeAccountCallbacks {
  void (*TimeWarning)(uint16_t minutesLeft) = nullptr;
};
extern constinit TimeAccountCallbacks TimeAccountCalls;

}  // namespace doorkit::internal
