// The key poll while hot keys are in force. It runs in full before the
// first character of each batch the output device is handed, and before
// any other character only when something may have changed; still, what
// comes while a batch goes out is acted on before anything of the next
// batch reaches the line.
#include <string>

#include "input/key_fixture.h"
#include "platform/pc/scan_codes.h"
#include "platform/pc/text_device.h"
#include "texts/display_file.h"
#include "support/session_watches.h"

namespace {

constexpr size_t Batch = 128;  // what the output device hands on at a time

enum class Arrival { CarrierLost, MinuteCharged, SysopKey };

// What the line had received when the door acted on the arrival.
std::string SentWhenActed;
bool Acted = false;
FakeLine* TheLine = nullptr;

void NoteActed() {
  Acted = true;
  SentWhenActed = TheLine->Sent;
}

class HotKeyPoll : public KeyTest {
 protected:
  void SetUp() override {
    KeyTest::SetUp();
    Remote();
    Display.InDisplay = true;
    Display.HotKeys = "sS";
    TheLine = &line;
    Acted = false;
    SentWhenActed.clear();
  }
  void TearDown() override {
    line.OnTransmit = nullptr;
    TheLine = nullptr;
    KeyTest::TearDown();
  }

  // Two batches as a display writes them, with `arrive` run once the
  // first has sent `after` of its bytes.
  int ShowTwoBatches(const std::function<void()>& arrive, size_t after = 10) {
    size_t sent = 0;
    line.OnTransmit = [&, done = false](uint8_t) mutable {
      if (done || ++sent < after) return;
      done = true;
      arrive();
    };
    return HaltCodeOf([] {
      Write(std::string(Batch, 'a'));
      Write(std::string(Batch, 'b'));
    });
  }
};

class ArrivalDuringABatch : public HotKeyPoll, public ::testing::WithParamInterface<Arrival> {};

TEST_P(ArrivalDuringABatch, IsActedOnBeforeTheNextBatchReachesTheLine) {
  CheckTime();  // the tick count starts
  int halted = -1;
  switch (GetParam()) {
    case Arrival::CarrierLost:
      halted = ShowTwoBatches([&] { line.Carrier = false; });
      EXPECT_EQ(halted, 0);
      NoteActed();  // the door ended where it stood
      break;
    case Arrival::MinuteCharged:
      WatchTimeWarnings([](uint16_t) { NoteActed(); });
      halted = ShowTwoBatches([&] { clock.AdvanceTicks(TicksPerMinute); });
      EXPECT_EQ(GetWord(ExitImage(), Xi::TimeLeft), 59);
      break;
    case Arrival::SysopKey:
      Keys.SysopKeys[Scan::AltJ] = SysopKeyBinding{[](uint8_t) { NoteActed(); }, 0};
      halted = ShowTwoBatches([] { BiosPushKey(0, Scan::AltJ); });
      break;
  }
  ASSERT_TRUE(Acted);
  EXPECT_EQ(SentWhenActed.find('b'), std::string::npos) << SentWhenActed.size() << " bytes sent";
  if (GetParam() != Arrival::CarrierLost) {
    EXPECT_EQ(halted, -1);
    EXPECT_EQ(line.TakeSent(), std::string(Batch, 'a') + std::string(Batch, 'b'));
  }
}

INSTANTIATE_TEST_SUITE_P(Arrivals, ArrivalDuringABatch,
                         ::testing::Values(Arrival::CarrierLost, Arrival::MinuteCharged, Arrival::SysopKey),
                         [](const auto& info) {
                           switch (info.param) {
                             case Arrival::CarrierLost: return std::string("CarrierLost");
                             case Arrival::MinuteCharged: return std::string("MinuteCharged");
                             case Arrival::SysopKey: return std::string("SysopKey");
                           }
                           return std::string();
                         });

// The caller's hot key, typed while a batch goes out: the display stops at
// the latest with the first character of the next batch, the one in hand
// (on the door's own line, what is still buffered then is purged with it).
TEST_F(HotKeyPoll, ACallersHotKeyStopsTheDisplayBeforeTheNextBatchGoesOn) {
  ShowTwoBatches([&] { line.Type("S"); });
  const std::string sent = line.TakeSent();
  EXPECT_LE(sent.find_first_not_of('a'), Batch);
  EXPECT_LE(sent.size(), Batch + 1);
  EXPECT_EQ(Display.HotKeys, std::string("\0sS", 3));
  EXPECT_EQ(GetKey(), 'S');
}

// Nothing comes: the keyboard (here a test's poller, on a node the console)
// is asked only at the batch's two ends, not before every character.
TEST_F(HotKeyPoll, AQuietBatchPollsOnlyAtItsEnds) {
  static int polls;
  polls = 0;
  SetKeyboardPoller([] { ++polls; });
  Write(std::string(Batch, 'a'));
  EXPECT_EQ(line.TakeSent(), std::string(Batch, 'a'));
  EXPECT_LE(polls, 2);
}

}  // namespace
