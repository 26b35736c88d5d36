// A wait inside a delay's key poll: the caller sends ESC "[" and the door
// waits for the third byte while a display pauses. That wait must sleep
// between its looks, not spin because the delay's end has passed.
#include "input/keys.h"
#include "platform/line/fossil_driver.h"
#include "platform/time/idle_wait.h"
#include "session/session.h"
#include "supervise/time_account.h"
#include "support/kit_fixture.h"

namespace {

// The caller's third byte comes only after this many idle waits.
class LateCaller final : public FossilDriver {
 public:
  LateCaller(FakeLine& line, unsigned long waits) : line_(line), due_(IdleWaitCount() + waits) {}
  uint16_t Init(uint16_t port) override { return line_.Init(port); }
  void Deinit(uint16_t port) override { line_.Deinit(port); }
  uint16_t Status(uint16_t port) override {
    if (!sent_ && IdleWaitCount() >= due_) {
      line_.Type("A");
      sent_ = true;
    }
    return line_.Status(port);
  }
  void Transmit(uint16_t port, uint8_t c) override { line_.Transmit(port, c); }
  uint8_t Receive(uint16_t port) override { return line_.Receive(port); }
  void SetDtr(uint16_t port, bool raise) override { line_.SetDtr(port, raise); }
  void PurgeOutput(uint16_t port) override { line_.PurgeOutput(port); }
  void SetBreak(uint16_t port, bool on) override { line_.SetBreak(port, on); }

 private:
  FakeLine& line_;
  unsigned long due_;
  bool sent_ = false;
};

class DelayNestedWait : public KitTest {};

TEST_F(DelayNestedWait, AnEscapeSequenceAwaitedInsideADelaySleepsBetweenLooks) {
  constexpr unsigned long Waits = 20;
  LateCaller late(line, Waits);
  InstallFossilDriver(&late);
  StartRemoteSession();
  CheckTime();
  line.Type("\x1b[");
  const int64_t start = clock.MonotonicMs();
  DoorDelay(110);
  EXPECT_EQ(Keys.RemoteBuffer, std::string("\0\x48", 2)) << "the caller's Up arrow";
  // Every look at the line slept at least a tick.
  EXPECT_GE(clock.MonotonicMs() - start, static_cast<int64_t>(Waits) * 55);
  EXPECT_FALSE(Timing.DelayActive);
  InstallFossilDriver(&line);
}

}  // namespace
