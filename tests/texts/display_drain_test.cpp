// The end of a display with hot keys waits for the line to send what is
// left. Nothing reports the last byte leaving, so the wait must look again
// soon after, not sleep until the next timer: the caller would see every
// such display stall before the door goes on.
#include "platform/line/fossil_driver.h"
#include "session/session.h"
#include "support/kit_fixture.h"
#include "texts/display_file.h"

namespace {

// The fake line, still sending for a while after each write.
class SlowLine final : public FossilDriver {
 public:
  SlowLine(FakeLine& line, FakeClock& clock) : line_(line), clock_(clock) {}
  uint16_t Init(uint16_t port) override { return line_.Init(port); }
  void Deinit(uint16_t port) override { line_.Deinit(port); }
  uint16_t Status(uint16_t port) override {
    line_.OutputDrained = clock_.MonotonicMs() >= lastWrite_ + SendingMs;
    return line_.Status(port);
  }
  void Transmit(uint16_t port, uint8_t c) override {
    lastWrite_ = clock_.MonotonicMs();
    line_.Transmit(port, c);
  }
  uint8_t Receive(uint16_t port) override { return line_.Receive(port); }
  void SetDtr(uint16_t port, bool raise) override { line_.SetDtr(port, raise); }
  void PurgeOutput(uint16_t port) override { line_.PurgeOutput(port); }
  void SetBreak(uint16_t port, bool on) override { line_.SetBreak(port, on); }
  static constexpr int64_t SendingMs = 30;

 private:
  FakeLine& line_;
  FakeClock& clock_;
  int64_t lastWrite_ = 0;
};

class DisplayDrain : public KitTest {};

TEST_F(DisplayDrain, ADisplayWithHotKeysGoesOnSoonAfterTheLineHasSentIt) {
  SlowLine slow(line, clock);
  InstallFossilDriver(&slow);
  StartRemoteSession(false, false);
  WriteFile("NEWS.ASC", "Quiz night on Friday.\r\n");
  const int64_t start = clock.MonotonicMs();
  DisplayFile("NEWS", "sS", 0);
  EXPECT_NE(line.Sent.find("Quiz night on Friday."), std::string::npos);
  EXPECT_LT(clock.MonotonicMs() - start, SlowLine::SendingMs + 50);
  InstallFossilDriver(&line);
}

}  // namespace
