#include "platform/line/fossil_driver.h"

#include "platform/base/reset_registry.h"

namespace doorkit::internal {

FossilDriver* InstalledFossilDriver = nullptr;
LineDriver* ActiveLineDriver = nullptr;

// None chosen, as the program starts: the first use puts the Linux line
// driver in place.
[[maybe_unused]] const bool FossilDriverResets = RegisterReset([] {
  InstalledFossilDriver = nullptr;
  ActiveLineDriver = nullptr;
});

}  // namespace doorkit::internal
