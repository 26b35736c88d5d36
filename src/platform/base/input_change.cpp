#include "platform/base/input_change.h"

#include "platform/base/reset_registry.h"

namespace doorkit::internal {

static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");

// Set as the program starts: nothing has been polled yet.
constinit std::atomic<bool> InputMayHaveChanged{true};
[[maybe_unused]] const bool InputChangeResets = RegisterReset(NoteInputMayHaveChanged);

}  // namespace doorkit::internal
