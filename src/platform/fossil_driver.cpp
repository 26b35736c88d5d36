#include "platform/fossil_driver.h"

#include "platform/line_driver.h"

namespace {
FossilDriver* installed = nullptr;

LineDriver& RealDriver() {
  static LineDriver driver;
  return driver;
}
}  // namespace

FossilDriver& TheFossilDriver() { return installed ? *installed : RealDriver(); }
void InstallFossilDriver(FossilDriver* driver) { installed = driver; }
