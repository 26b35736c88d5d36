/*
 * Keeps the driver in use and a second pointer that is set only while that driver is the built-in
 * one; InstallFossilDriver changes both together.
 */
#include "platform/fossil_driver.h"

#include "platform/line_driver.h"

FossilDriver* InstalledFossilDriver = nullptr;
LineDriver* ActiveLineDriver = nullptr;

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
