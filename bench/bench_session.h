#pragma once
// A live remote session on a line that swallows what it is sent, for the
// micro-benchmarks: the state DoorStartup leaves, without host files.
#include <cstdint>
#include <string>

#include "platform/line/fossil_driver.h"

class SinkLine final : public FossilDriver {
 public:
  uint16_t Init(uint16_t) override { return FossilBits::InitOk; }
  void Deinit(uint16_t) override {}
  uint16_t Status(uint16_t) override { return FossilBits::Carrier | FossilBits::OutputEmpty; }
  void Transmit(uint16_t, uint8_t c) override { Bytes += c; }
  uint8_t Receive(uint16_t) override { return 0; }
  void SetDtr(uint16_t, bool) override {}
  void PurgeOutput(uint16_t) override {}
  void SetBreak(uint16_t, bool) override {}
  uint64_t Bytes = 0;
};

// Resets the kit and opens an ANSI (or AVATAR) session on the sink line.
SinkLine& StartBenchSession(bool avatar = false);

// The same session on the door's own line driver over a socketpair, whose
// other end a thread reads and throws away as fast as it can: the chain as
// the door runs it, kernel included. Ends with the benchmark.
class RealLineSession {
 public:
  RealLineSession();
  ~RealLineSession();
  RealLineSession(const RealLineSession&) = delete;
  RealLineSession& operator=(const RealLineSession&) = delete;
  uint64_t Drained() const;

 private:
  struct Drain;
  Drain* drain_;
};
