#pragma once
// The kit's fake clock, watched: every sleep the door makes is counted
// with the moment it began, and a test can act at a moment of its choosing
// (a signal, a sysop's key, a caller who reads again) as the time passes.
// The idle wait sleeps through the clock while a fake one is in place, so
// each of the door's waits shows here as one sleep.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "platform/time/clock.h"

class WatchedClock final : public Clock {
 public:
  explicit WatchedClock(FakeClock& base) : base_(base) {}

  DosDateTime Now() override { return base_.Now(); }
  uint32_t BiosTicks() override { return base_.BiosTicks(); }
  int64_t MonotonicMs() override { return base_.MonotonicMs(); }
  bool IsFake() const override { return true; }
  void Sleep(int ms) override {
    // A door that spins would sleep without end: only the first are kept.
    if (Sleeps.size() < KeptSleeps) Sleeps.push_back({base_.MonotonicMs(), ms});
    base_.Advance(ms);
    RunDue();
  }

  // Runs the action once the clock has reached atMs (of MonotonicMs), at
  // the end of the sleep that gets there.
  void At(int64_t atMs, std::function<void()> action) { due_.push_back({atMs, std::move(action)}); }
  // Runs the action at the end of every sleep from atMs on.
  void EveryFrom(int64_t atMs, std::function<void()> action) { every_.push_back({atMs, std::move(action)}); }

  // How many sleeps began at or after atMs.
  size_t SleepsFrom(int64_t atMs) const {
    size_t n = 0;
    for (const auto& s : Sleeps) n += s.first >= atMs ? 1 : 0;
    return n;
  }

  static constexpr size_t KeptSleeps = 100000;
  std::vector<std::pair<int64_t, int>> Sleeps;  // (began at, ms asked for)

 private:
  void RunDue() {
    const int64_t now = base_.MonotonicMs();
    for (auto& [at, action] : due_)
      if (action && at <= now) std::exchange(action, nullptr)();
    for (auto& [at, action] : every_)
      if (at <= now) action();
  }
  FakeClock& base_;
  std::vector<std::pair<int64_t, std::function<void()>>> due_, every_;
};
