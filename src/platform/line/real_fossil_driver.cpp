// The Linux line driver as the FOSSIL driver in use when no other is
// installed. It lives with the line driver, so the FOSSIL interface needs
// nothing of it.
#include "platform/line/fossil_driver.h"
#include "platform/line/line_driver.h"

namespace doorkit::internal {

namespace {
LineDriver& Real() {
  static LineDriver driver;
  return driver;
}
}  // namespace

FossilDriver& UseRealFossilDriver() {
  InstallFossilDriver(nullptr);
  return *InstalledFossilDriver;
}

void InstallFossilDriver(FossilDriver* driver) {
  InstalledFossilDriver = driver ? driver : &Real();
  ActiveLineDriver = driver ? nullptr : &Real();
}

}  // namespace doorkit::internal
