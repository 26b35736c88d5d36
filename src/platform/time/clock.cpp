#include "platform/time/clock.h"

#include <chrono>
#include <ctime>
#include <thread>

#include "platform/base/input_change.h"
#include "platform/base/reset_registry.h"

namespace doorkit::internal {

namespace {

// Waits seen so far; a tick counter that saw fewer looks at the clock again.
unsigned long blockingWaits = 0;

class RealClock final : public Clock {
 public:
  DosDateTime Now() override {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    tm local{};
    localtime_r(&ts.tv_sec, &local);
    DosDateTime t;
    t.Year = static_cast<uint16_t>(local.tm_year + 1900);
    t.Month = static_cast<uint8_t>(local.tm_mon + 1);
    t.Day = static_cast<uint8_t>(local.tm_mday);
    t.DayOfWeek = static_cast<uint8_t>(local.tm_wday);
    t.Hour = static_cast<uint8_t>(local.tm_hour);
    t.Minute = static_cast<uint8_t>(local.tm_min);
    t.Second = static_cast<uint8_t>(local.tm_sec > 59 ? 59 : local.tm_sec);
    t.Hundredths = static_cast<uint8_t>(ts.tv_nsec / 10000000);
    return t;
  }
  // The tick counter is read on every key poll, so it must cost little: the
  // time of day is the real-time clock plus the local start of the current
  // hour, found through the time zone only when the hour changes (zone and
  // daylight-saving changes fall on hour boundaries). The coarse clock is
  // enough for a counter that moves every 55 ms.
  uint32_t BiosTicks() override { return Ticks(); }
  uint32_t Ticks() {
    // Between two looks only the door's own quick work can pass (anything
    // that blocks counts as a wait), far less than the 55 ms of a tick.
    if (readsUntilLook_ > 0 && waitsSeen_ == blockingWaits) {
      --readsUntilLook_;
      return ticks_;
    }
    readsUntilLook_ = ReadsBetweenLooks;
    waitsSeen_ = blockingWaits;
    timespec ts{};
    clock_gettime(CLOCK_REALTIME_COARSE, &ts);
    if (ts.tv_sec < hourStart_ || ts.tv_sec >= hourStart_ + SecondsPerHour) FindHour(ts.tv_sec);
    const uint64_t seconds = static_cast<uint64_t>(hourOfDay_ * SecondsPerHour + (ts.tv_sec - hourStart_));
    const uint64_t centis = seconds * 100 + static_cast<uint64_t>(ts.tv_nsec / 10000000);
    const auto ticks = static_cast<uint32_t>(centis * TimerInputHz / TimerDivisor / 100);
    if (ticks != ticks_) NoteInputMayHaveChanged();  // a new tick for the time check
    ticks_ = ticks;
    return ticks_;
  }
  int64_t MonotonicMs() override {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
  }
  void Sleep(int ms) override {
    if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    NoteBlockingWait();
  }

 private:
  static constexpr int64_t SecondsPerHour = 3600;
  static constexpr unsigned ReadsBetweenLooks = 15;

  void FindHour(time_t now) {
    tm local{};
    localtime_r(&now, &local);
    const int second = local.tm_sec > 59 ? 59 : local.tm_sec;
    hourStart_ = static_cast<int64_t>(now) - (local.tm_min * 60 + second);
    hourOfDay_ = local.tm_hour;
  }

  int64_t hourStart_ = 0;  // the real-time clock's second at which the local hour began
  int64_t hourOfDay_ = 0;
  uint32_t ticks_ = 0;
  unsigned readsUntilLook_ = 0;
  unsigned long waitsSeen_ = 0;
};

RealClock realClock;
Clock* current = &realClock;

// Days from 1970-01-01 to a civil date (proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void CivilFromDays(int64_t z, int& y, unsigned& m, unsigned& d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t yy = static_cast<int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  y = static_cast<int>(yy + (m <= 2));
}

constexpr int64_t MsPerDay = 86400000;

}  // namespace

Clock& TheClock() { return *current; }
void InstallClock(Clock* clock) {
  current = clock ? clock : &realClock;
  NoteInputMayHaveChanged();
}
[[maybe_unused]] const bool ClockResets = RegisterReset([] { InstallClock(nullptr); });
std::unique_ptr<Clock> MakeRealClock() { return std::make_unique<RealClock>(); }

DosDateTime DosNow() { return current->Now(); }

uint32_t TicksSinceMidnight(const DosDateTime& t) {
  const uint64_t centis =
      ((static_cast<uint64_t>(t.Hour) * 60 + t.Minute) * 60 + t.Second) * 100 + t.Hundredths;
  return static_cast<uint32_t>(centis * TimerInputHz / TimerDivisor / 100);
}

uint32_t Clock::BiosTicks() { return TicksSinceMidnight(Now()); }

void NoteBlockingWait() { ++blockingWaits; }

uint32_t BiosTickCount() { return current == &realClock ? realClock.Ticks() : current->BiosTicks(); }

FakeClock::FakeClock() { Set(1996, 3, 5, 14, 2, 7); }

void FakeClock::Set(uint16_t year, uint8_t month, uint8_t day, uint8_t hour, uint8_t minute, uint8_t second,
                    uint8_t hundredths) {
  dayNumber_ = DaysFromCivil(year, month, day);
  msSinceEpochDay_ = ((static_cast<int64_t>(hour) * 60 + minute) * 60 + second) * 1000 + hundredths * 10;
  NoteInputMayHaveChanged();
}

void FakeClock::Advance(int64_t ms) {
  if (ms <= 0) return;
  // A test moves the time between any two characters; the time check
  // must then look.
  NoteInputMayHaveChanged();
  elapsedMs_ += ms;
  msSinceEpochDay_ += ms;
  dayNumber_ += msSinceEpochDay_ / MsPerDay;
  msSinceEpochDay_ %= MsPerDay;
}

void FakeClock::AdvanceTicks(uint32_t ticks) {
  // Move to the first millisecond at which the counter shows `ticks` more,
  // counting across midnight as whole days of ticks.
  const uint64_t nowTicks = TicksSinceMidnight(Now());
  const uint64_t target = nowTicks + ticks;
  const uint64_t days = target / TicksPerDay;
  const uint64_t tickOfDay = target % TicksPerDay;
  const int64_t targetMs = static_cast<int64_t>(days) * MsPerDay +
                           static_cast<int64_t>((tickOfDay * TimerDivisor * 1000 + TimerInputHz - 1) / TimerInputHz);
  // Hundredths granularity: round up to the next 10 ms so the tick is reached.
  int64_t delta = targetMs - msSinceEpochDay_;
  delta = (delta + 9) / 10 * 10;
  Advance(delta);
  while (TicksSinceMidnight(Now()) < tickOfDay && days == 0) Advance(10);
}

DosDateTime FakeClock::Now() {
  DosDateTime t;
  int y;
  unsigned m, d;
  CivilFromDays(dayNumber_, y, m, d);
  t.Year = static_cast<uint16_t>(y);
  t.Month = static_cast<uint8_t>(m);
  t.Day = static_cast<uint8_t>(d);
  t.DayOfWeek = static_cast<uint8_t>(((dayNumber_ % 7) + 11) % 7);  // 1970-01-01 was a Thursday
  int64_t ms = msSinceEpochDay_;
  t.Hour = static_cast<uint8_t>(ms / 3600000);
  ms %= 3600000;
  t.Minute = static_cast<uint8_t>(ms / 60000);
  ms %= 60000;
  t.Second = static_cast<uint8_t>(ms / 1000);
  t.Hundredths = static_cast<uint8_t>((ms % 1000) / 10);
  return t;
}

}  // namespace doorkit::internal
