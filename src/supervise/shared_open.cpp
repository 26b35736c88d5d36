#include "supervise/shared_open.h"

#include <algorithm>
#include <cerrno>

#include "platform/base/run_error.h"
#include "platform/time/clock.h"
#include "supervise/time_account.h"

namespace doorkit::internal {

namespace {
// Two ticks: another node's update of a small file is over in far less, and
// the door does not spin while a slow one holds it.
constexpr int64_t RetryMs = 2 * TickMs;
}  // namespace

int RetryWhileHeld(const std::function<int()>& open, const std::function<int()>& lastCause,
                   std::chrono::milliseconds wait) {
  const int64_t deadline = TheClock().MonotonicMs() + std::max<int64_t>(wait.count(), 0);
  for (;;) {
    const int error = open();
    // A conflict with another holder's sharing lock, as opposed to a file
    // the door may never open (its permissions, a directory of that name).
    const bool heldByAnother = error == DosError::AccessDenied && lastCause() == EAGAIN;
    if (!heldByAnother) return error;
    const int64_t left = deadline - TheClock().MonotonicMs();
    if (left <= 0) return error;
    // At least a tick: a shorter delay rounds to none and the clock would
    // not move on.
    DoorDelay(static_cast<uint16_t>(std::clamp<int64_t>(left, TickMs, RetryMs)));
  }
}

int OpenShared(DosFile& file, const std::string& path, uint8_t fileMode, std::chrono::milliseconds wait) {
  return RetryWhileHeld([&] { return file.Open(path, fileMode); }, [&file] { return file.LastCause(); }, wait);
}

}  // namespace doorkit::internal
