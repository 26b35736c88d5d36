// The FOSSIL layer against the fake line: which driver calls it makes, in
// which order, and what it reports when nothing is there.
#include <csignal>
#include <string>
#include <vector>

#include "platform/time/idle_wait.h"
#include "platform/base/run_error.h"
#include "platform/pc/screen.h"
#include "platform/base/signals.h"
#include "serial/fossil.h"
#include "session/exit_codes.h"
#include "session/host_config.h"
#include "session/session.h"
#include "support/kit_fixture.h"

namespace {

// Every driver call, with its port and arguments, passed on to the fake line.
class RecordingDriver final : public FossilDriver {
 public:
  RecordingDriver(FakeLine& line, FakeClock& clock) : line_(line), clock_(clock) {}

  uint16_t Init(uint16_t port) override {
    Note("04h", port);
    return line_.Init(port);
  }
  void Deinit(uint16_t port) override {
    Note("05h", port);
    line_.Deinit(port);
  }
  uint16_t Status(uint16_t port) override {
    Note("03h", port);
    // The countdown runs before the line is read, so the n-th status read itself already sees the
    // empty buffer. Once it reaches zero it stays off, and later reads leave the line's flag
    // alone.
    if (drainAfter_ > 0 && --drainAfter_ == 0) line_.OutputDrained = true;
    return line_.Status(port);
  }
  void Transmit(uint16_t port, uint8_t c) override {
    Note("01h", port, c);
    line_.Transmit(port, c);
  }
  uint8_t Receive(uint16_t port) override {
    Note("02h", port);
    return line_.Receive(port);
  }
  void SetDtr(uint16_t port, bool raise) override {
    Note("06h", port, raise);
    line_.SetDtr(port, raise);
  }
  void PurgeOutput(uint16_t port) override {
    Note("09h", port);
    line_.PurgeOutput(port);
  }
  void SetBreak(uint16_t port, bool on) override {
    Note("1Ah", port, on);
    // The fake clock is read as the call comes in, so the difference between two entries is the
    // time the break was held.
    BreakTimes.push_back(clock_.MonotonicMs());
    line_.SetBreak(port, on);
  }

  // The line reports its output buffer empty at the n-th status read.
  void DrainAtStatusRead(int n) { drainAfter_ = n; }

  std::vector<std::string> Calls;
  std::vector<int64_t> BreakTimes;

 private:
  // Builds the text the tests compare: function, port, then the argument if there is one. Sending
  // 'A' on port 0 gives "01h 0 65". The default of -1 means no argument; 0 is a real one, so
  // lowering DTR reads "06h 0 0".
  void Note(const char* function, uint16_t port, int arg = -1) {
    std::string call = std::string(function) + " " + std::to_string(port);
    if (arg >= 0) call += " " + std::to_string(arg);
    Calls.push_back(call);
  }
  FakeLine& line_;
  FakeClock& clock_;
  int drainAfter_ = 0;
};

class FossilTest : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    InstallFossilDriver(&driver);
  }
  // A remote caller on COM1 whose port is open.
  void OpenRemote() {
    Session.LocalMode = false;
    SetString(ExitImage(), Xi::UserName, 35, "John Smith");
    Session.ComPort = 1;
    StartFossil();
    // Drops the initialisation that StartFossil just made, so a test's list holds only the calls
    // it causes itself.
    driver.Calls.clear();
  }
  RecordingDriver driver{line, clock};
};

using Calls = std::vector<std::string>;

TEST_F(FossilTest, LocalModeNeverCallsTheDriver) {
  Session.LocalMode = true;
  SetString(ExitImage(), Xi::UserName, 35, "Sysop");
  Session.ComPort = 1;
  // A character is waiting on the line, so the FALSE and 0 results below mean that local mode
  // never looked, not that nothing was there.
  line.Type("x");
  StartFossil();
  SendString("hello");
  SendChar('A');
  EXPECT_FALSE(CharReady());
  EXPECT_FALSE(CarrierDetected());
  EXPECT_EQ(ReceiveChar(), 0);
  EXPECT_EQ(FossilStatus(), 0);
  WaitOutputDrained();
  PurgeOutput();
  SetDTR(false);
  DoneFossil();
  EXPECT_EQ(Fossil.Port, NoFossilPort);
  EXPECT_EQ(driver.Calls, Calls{});
}

// COM1 is set and local mode is off, which leaves the user name as the deciding value. The test
// sets none and relies on the fixture leaving that field empty.
TEST_F(FossilTest, AnEmptyUserNameSelectsNoPort) {
  Session.LocalMode = false;
  Session.ComPort = 1;
  StartFossil();
  SendString("hello");
  EXPECT_EQ(Fossil.Port, NoFossilPort);
  EXPECT_FALSE(CarrierDetected());
  EXPECT_EQ(driver.Calls, Calls{});
}

TEST_F(FossilTest, ComPortMinusOneOnSixteenBitsIsThePort) {
  struct Case {
    uint8_t ComPort;
    const char* Init;
  };
  // The subtraction is done in uint16_t: 1 gives port 0 and 2 gives port 1, while 0 wraps round to
  // 65535 and is still passed to the driver.
  for (const Case& c : {Case{1, "04h 0"}, Case{2, "04h 1"}, Case{0, "04h 65535"}}) {
    SCOPED_TRACE(c.ComPort);
    // The port chosen in the previous row lives on in this shared state, so each row begins with a
    // fresh one.
    Fossil = FossilState{};
    driver.Calls.clear();
    Session.LocalMode = false;
    SetString(ExitImage(), Xi::UserName, 35, "John Smith");
    Session.ComPort = c.ComPort;
    StartFossil();
    EXPECT_EQ(driver.Calls, Calls{c.Init});
  }
}

TEST_F(FossilTest, ARefusedPortShowsTheMessageRingsThreeTimesAndHaltsWithItsCode) {
  line.InitSucceeds = false;
  Session.LocalMode = false;
  SetString(ExitImage(), Xi::UserName, 35, "John Smith");
  Session.ComPort = 1;
  try {
    StartFossil();
    // StartFossil has to leave by throwing HaltRequest; a normal return ends the test here as a
    // failure.
    FAIL() << "the door went on without its port";
  } catch (const HaltRequest& halt) {
    EXPECT_EQ(halt.Code, DoorExit::LineNotOpened);
  }
  EXPECT_EQ(ScreenRowText(1), "Unable to initialize fossil driver!!");
  EXPECT_EQ(ScreenRowText(2), "");
  EXPECT_EQ(Crt.Bells, 3u);
  // The cursor stands at the start of row 2, so the message was ended with a line break.
  EXPECT_EQ(CrtWhereY(), 2);
  EXPECT_EQ(CrtWhereX(), 1);
}

TEST_F(FossilTest, SendCharPassesItsGatesInOrder) {
  struct Case {
    const char* Name;
    bool Carrier;
    bool Local;
    bool Port;
    Calls Expected;
    std::string Sent;
  };
  // Each row but the first closes one gate, and the calls show how far SendChar came: without a
  // port it stops before the driver, otherwise after one status read. Only the first row
  // transmits.
  const Case cases[] = {
      {"all open", true, false, true, {"03h 0", "01h 0 65"}, "A"},
      {"no carrier", false, false, true, {"03h 0"}, ""},
      // The status is read before local mode is looked at.
      {"local mode", true, true, true, {"03h 0"}, ""},
      {"no port", true, false, false, {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // The port is written directly instead of through StartFossil, which would choose it from the
    // session and add its own driver call.
    Fossil.Port = c.Port ? 0 : NoFossilPort;
    Session.LocalMode = c.Local;
    line.Carrier = c.Carrier;
    line.Sent.clear();
    driver.Calls.clear();
    SendChar('A');
    EXPECT_EQ(driver.Calls, c.Expected);
    EXPECT_EQ(line.Sent, c.Sent);
  }
}

TEST_F(FossilTest, SendStringSendsEveryByteInOrderAndNothingForAnEmptyText) {
  OpenRemote();
  SendString("");
  EXPECT_EQ(driver.Calls, Calls{});
  // The length is given because the text holds a zero byte; built from the literal alone, the
  // string would end after \xFF.
  SendString(std::string("a\xFF\0b", 4));
  EXPECT_EQ(line.Sent, std::string("a\xFF\0b", 4));
  EXPECT_EQ(driver.Calls.size(), 8u);  // a status read and a transmit for each
}

TEST_F(FossilTest, StatusBitsGiveReadyAndCarrier) {
  OpenRemote();
  EXPECT_FALSE(CharReady());
  line.Type("k");
  EXPECT_TRUE(CharReady());
  // CharReady does not take the character: it is still waiting here, and only ReceiveChar below
  // clears the ready bit.
  EXPECT_EQ(FossilStatus(), FossilBits::Carrier | FossilBits::DataReady | FossilBits::OutputEmpty);
  EXPECT_EQ(ReceiveChar(), 'k');
  EXPECT_FALSE(CharReady());
  EXPECT_TRUE(CarrierDetected());
  line.Carrier = false;
  EXPECT_FALSE(CarrierDetected());
}

TEST_F(FossilTest, PurgeWithoutTheBreakOptionOnlyPurges) {
  OpenRemote();
  int64_t before = clock.MonotonicMs();
  PurgeOutput();
  EXPECT_EQ(driver.Calls, Calls{"09h 0"});
  EXPECT_EQ(clock.MonotonicMs(), before);
}

TEST_F(FossilTest, PurgeWithTheBreakOptionHoldsABreakForAQuarterSecondAndWaitsAnother) {
  OpenRemote();
  // Set after the port was opened, so PurgeOutput has to look at the option when it purges.
  SetByte(ModemImage(), Modem::BreakOnPurge, 1);
  int64_t before = clock.MonotonicMs();
  PurgeOutput();
  EXPECT_EQ(driver.Calls, (Calls{"09h 0", "1Ah 0 1", "1Ah 0 0"}));
  ASSERT_EQ(driver.BreakTimes.size(), 2u);
  EXPECT_EQ(driver.BreakTimes[0], before);
  EXPECT_EQ(driver.BreakTimes[1], before + 250);
  // The break goes on at 0 ms and off at 250 ms. The second quarter second makes no driver call,
  // so only the clock shows it, at 500 ms.
  EXPECT_EQ(clock.MonotonicMs(), before + 500);
}

TEST_F(FossilTest, WaitOutputDrainedReturnsAtOnceWithoutCarrierEvenWithBytesBuffered) {
  OpenRemote();
  line.Carrier = false;
  line.OutputDrained = false;
  unsigned long waits = IdleWaitCount();
  WaitOutputDrained();
  EXPECT_EQ(driver.Calls, Calls{"03h 0"});
  EXPECT_EQ(IdleWaitCount(), waits);
}

TEST_F(FossilTest, WaitOutputDrainedWaitsInTheIdleWaitUntilTheBufferEmpties) {
  OpenRemote();
  line.OutputDrained = false;
  // Reads one to three find bytes waiting and each leads to one idle wait; the fourth finds the
  // buffer empty and returns. That makes four reads but three waits.
  driver.DrainAtStatusRead(4);
  unsigned long waits = IdleWaitCount();
  WaitOutputDrained();
  EXPECT_EQ(driver.Calls.size(), 4u);
  EXPECT_EQ(IdleWaitCount(), waits + 3);
}

TEST_F(FossilTest, WaitOutputDrainedGivesUpWhenTheDoorIsAskedToEnd) {
  OpenRemote();
  line.OutputDrained = false;
  InstallSignalHandlers();
  // The handlers must be in place first, since the default action of SIGTERM would end the test
  // program.
  std::raise(SIGTERM);
  ASSERT_TRUE(TerminationRequested());
  WaitOutputDrained();
  EXPECT_EQ(driver.Calls, Calls{"03h 0"});
  // The request outlasts the wait, so it is taken back before another test can see it.
  ClearTerminationRequest();
}

TEST_F(FossilTest, DtrAndReleaseReachTheDriverOnlyWithAPort) {
  OpenRemote();
  SetDTR(false);
  SetDTR(true);
  DoneFossil();
  EXPECT_EQ(driver.Calls, (Calls{"06h 0 0", "06h 0 1", "05h 0"}));
  // Releasing the port leaves DTR as the last SetDTR call put it.
  EXPECT_TRUE(line.Dtr);
  driver.Calls.clear();
  // Taken away by hand, so this half does not depend on what DoneFossil leaves in the state.
  Fossil.Port = NoFossilPort;
  SetDTR(false);
  DoneFossil();
  EXPECT_EQ(ReceiveChar(), 0);
  EXPECT_EQ(driver.Calls, Calls{});
}

}  // namespace
