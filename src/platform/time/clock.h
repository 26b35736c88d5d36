#pragma once
// The local clock, as DOS and the BIOS give it: the date and time to the
// hundredth, and the BIOS tick counter (18.2 ticks a second since midnight,
// restarting at midnight). Tests put a fake clock in its place.
#include <cstdint>
#include <memory>

namespace doorkit::internal {

struct DosDateTime {
  uint16_t Year = 1996;  // four digits
  uint8_t Month = 1, Day = 1, DayOfWeek = 1;  // DayOfWeek 0 = Sunday
  uint8_t Hour = 0, Minute = 0, Second = 0, Hundredths = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual DosDateTime Now() = 0;
  // Ticks since local midnight: by default from Now().
  virtual uint32_t BiosTicks();
  // Milliseconds since an arbitrary start; never goes back.
  virtual int64_t MonotonicMs() = 0;
  // Lets time pass: a real clock sleeps, a fake one moves on at once.
  virtual void Sleep(int ms) = 0;
  virtual bool IsFake() const { return false; }
};

// The clock in use: the real one unless a test installed another.
Clock& TheClock();
void InstallClock(Clock* clock);  // nullptr puts the real clock back, as ResetKit does
// A real clock of its own, with nothing cached yet (for tests in a time
// zone of their choosing).
std::unique_ptr<Clock> MakeRealClock();

DosDateTime DosNow();
// Ticks since local midnight at 1193180/65536 a second. Like the BIOS
// counter it is cheap to read: the real clock is looked at only every few
// reads, and at the first read after anything that may have blocked.
uint32_t BiosTickCount();
// Called after a wait, a sleep or a child program: time has passed.
void NoteBlockingWait();
uint32_t TicksSinceMidnight(const DosDateTime& t);

// The BIOS timer rate: the PC's 1193180 Hz timer input divided by 65536,
// about 18.2 ticks a second. Time measured in ticks is converted with these
// two, so every conversion agrees on which tick a moment falls in.
constexpr uint32_t TimerInputHz = 1193180;
constexpr uint32_t TimerDivisor = 65536;
constexpr uint32_t TicksPerDay = static_cast<uint32_t>(86400ull * TimerInputHz / TimerDivisor);
// Whole ticks in a minute (1092.4 of them), the unit the time limit is
// charged in.
constexpr uint16_t TicksPerMinute = static_cast<uint16_t>(60ull * TimerInputHz / TimerDivisor);
// One tick in whole milliseconds (54.9), for waits counted in ticks.
constexpr uint32_t TickMs = 55;
static_assert(TicksPerDay == 1573040 && TicksPerMinute == 1092);

// A clock a test sets by hand. Sleep and the idle wait advance it.
class FakeClock final : public Clock {
 public:
  FakeClock();
  DosDateTime Now() override;
  int64_t MonotonicMs() override { return elapsedMs_; }
  void Sleep(int ms) override { Advance(ms); }
  bool IsFake() const override { return true; }

  void Set(uint16_t year, uint8_t month, uint8_t day, uint8_t hour, uint8_t minute, uint8_t second = 0,
           uint8_t hundredths = 0);
  void Advance(int64_t ms);
  void AdvanceTicks(uint32_t ticks);  // by whole BIOS ticks

 private:
  int64_t msSinceEpochDay_ = 0;  // time of day in ms plus whole days
  int64_t dayNumber_ = 0;        // days since 1970-01-01
  int64_t elapsedMs_ = 0;
};

}  // namespace doorkit::internal
