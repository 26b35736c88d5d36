#include "platform/fossil_driver.h"

// Placeholder until the Linux line driver exists: no port can be opened.
namespace {
class NoLine final : public FossilDriver {
 public:
  uint16_t Init(uint16_t) override { return 0; }
  void Deinit(uint16_t) override {}
  uint16_t Status(uint16_t) override { return 0; }
  void Transmit(uint16_t, uint8_t) override {}
  uint8_t Receive(uint16_t) override { return 0; }
  void SetDtr(uint16_t, bool) override {}
  void PurgeOutput(uint16_t) override {}
  void SetBreak(uint16_t, bool) override {}
};
NoLine noLine;
FossilDriver* current = &noLine;
}  // namespace

FossilDriver& TheFossilDriver() { return *current; }
void InstallFossilDriver(FossilDriver* driver) { current = driver ? driver : &noLine; }
