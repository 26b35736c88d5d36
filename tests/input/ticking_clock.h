#pragma once
// A fake clock that moves on by itself each time the date and time are
// read, so that a wait inside the door sees time pass however it waits; a
// test can also act at each reading (drop the carrier, type a key).
#include <functional>

#include "platform/time/clock.h"

class TickingClock final : public Clock {
 public:
  TickingClock(FakeClock& base, int msPerRead) : base_(base), step_(msPerRead) {}
  DosDateTime Now() override {
    ++Reads;
    base_.Advance(step_);
    if (OnRead) OnRead();
    return base_.Now();
  }
  int64_t MonotonicMs() override { return base_.MonotonicMs(); }
  void Sleep(int ms) override { base_.Sleep(ms); }
  bool IsFake() const override { return true; }

  std::function<void()> OnRead;
  long Reads = 0;

 private:
  FakeClock& base_;
  int step_;
};
