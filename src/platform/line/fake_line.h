#pragma once
// A line for tests: records what the door sends, plays back what the caller
// types, and drops the carrier when told.
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/line/fossil_driver.h"

namespace doorkit::internal {

class FakeLine final : public FossilDriver {
 public:
  uint16_t Init(uint16_t port) override;
  void Deinit(uint16_t port) override;
  uint16_t Status(uint16_t port) override;
  void Transmit(uint16_t port, uint8_t c) override;
  uint8_t Receive(uint16_t port) override;
  void SetDtr(uint16_t port, bool raise) override;
  void PurgeOutput(uint16_t port) override;
  void SetBreak(uint16_t port, bool on) override;
  void SetLineUtf8(uint16_t port, bool on) override;
  void SetLineUtf8Keys(uint16_t port, bool on) override;

  // What the caller types, in order.
  void Type(const std::string& bytes);
  // Everything sent since the last Take, and forget it.
  std::string TakeSent();

  std::string Sent;            // everything sent so far
  std::deque<uint8_t> Typed;   // not yet received
  bool Carrier = true;
  bool Dtr = true;
  bool InitSucceeds = true;
  bool OutputDrained = true;   // what "output buffer empty" reports
  int Inits = 0, Deinits = 0, Purges = 0;
  bool Utf8 = false;           // what the door last asked the line to speak
  bool Utf8Keys = false;       // whether the caller's keys are read as UTF-8
  // Called after each byte sent, so a test can answer as a terminal would.
  std::function<void(uint8_t)> OnTransmit;
  std::vector<std::string> Calls;  // "04h 0", "1Ah 1", ... for checks of order
  uint16_t LastPort = 0xFFFF;
};

}  // namespace doorkit::internal
