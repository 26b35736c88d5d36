#include "platform/base/reset_registry.h"

#include <vector>

namespace doorkit::internal {

namespace {
// Made on first use: records register while the program's statics start,
// in no order the language fixes.
std::vector<ResetFunction>& Resets() {
  static std::vector<ResetFunction> resets;
  return resets;
}
}  // namespace

bool RegisterReset(ResetFunction reset) {
  Resets().push_back(reset);
  return true;
}

void ResetKit() {
  for (ResetFunction reset : Resets()) reset();
}

}  // namespace doorkit::internal
