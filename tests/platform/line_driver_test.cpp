// The line driver over real descriptors: a socketpair, a pty pair and a
// loopback TCP connection, raw and with telnet.
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <span>
#include <thread>

#include <gtest/gtest.h>

#include "platform/time/clock.h"
#include "platform/time/idle_wait.h"
#include "platform/base/input_change.h"
#include "platform/line/line_config.h"
#include "platform/line/line_driver.h"
#include "platform/line_peer.h"
#include "platform/base/reset_registry.h"
#include "serial/fossil.h"

namespace {

using namespace std::chrono_literals;

constexpr uint16_t Port = 0;  // COM1
constexpr int SafetyMs = 5000;  // a wait that an event must end long before

constexpr uint8_t IAC = 255, DONT = 254, DO = 253, WILL = 251, SB = 250, SE = 240, BRK = 243;

std::string Bytes(std::initializer_list<uint8_t> bytes) { return std::string(bytes.begin(), bytes.end()); }

// What the caller writes, each write read on its own, and what the door is
// to receive of it.
struct KeysCase {
  bool Telnet;
  std::vector<std::string> Writes;
  std::string Door;
};

std::string EveryByte(size_t times) {
  std::string s;
  for (size_t t = 0; t < times; ++t)
    for (int c = 0; c < 256; ++c) s += static_cast<char>(c);
  return s;
}

class LineDriverTest : public ::testing::Test {
 protected:
  // The real clock, no wait sources and no end asked for: the kit as the
  // program starts.
  void SetUp() override { ResetKit(); }
  void TearDown() override {
    driver.reset();
    CloseConnection(conn);
    unsetenv("FOSSIL_COM1");
    ResetKit();
  }

  void Open(ConnectionKind kind, bool telnet = false) {
    conn = Connect(kind);
    std::string value = "fd:" + std::to_string(conn.Door) + (telnet ? ",telnet" : "");
    setenv("FOSSIL_COM1", value.c_str(), 1);
    ASSERT_EQ(driver->Init(Port), FossilBits::InitOk);
  }

  // A line chosen as the start-up code chooses it, not through FOSSIL_COM1;
  // telnet without the offer is a socket a BBS hands over.
  void OpenChosen(ConnectionKind kind, bool telnet, bool offer) {
    conn = Connect(kind);
    LineConfig line;
    line.Type = LineConfig::Kind::Descriptor;
    line.Fd = conn.Door;
    line.Telnet = telnet;
    line.TelnetOffer = offer;
    ChooseLine(Port, line);
    ASSERT_EQ(driver->Init(Port), FossilBits::InitOk);
  }

  // A fresh driver on a fresh connection, for each case of a table.
  void Reopen(ConnectionKind kind, bool telnet, bool offer = true) {
    driver = std::make_unique<LineDriver>();
    CloseConnection(conn);
    OpenChosen(kind, telnet, offer);
  }

  void Send(const std::string& bytes) {
    for (unsigned char c : bytes) driver->Transmit(Port, c);
    driver->Flush(Port);
  }

  // The same as a run, as SendString gives it.
  void SendRun(const std::string& bytes) {
    driver->TransmitWhileCarrier(Port, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    driver->Flush(Port);
  }

  // What the caller sent, as the door receives it: waits in the idle wait,
  // then reads the driver's buffer.
  std::string ReceiveBytes(size_t count) {
    std::string got;
    auto end = std::chrono::steady_clock::now() + 10s;
    while (got.size() < count && std::chrono::steady_clock::now() < end) {
      while (got.size() < count && (driver->Status(Port) & FossilBits::DataReady))
        got += static_cast<char>(driver->Receive(Port));
      if (got.size() < count) IdleWait(SafetyMs);
    }
    return got;
  }

  // Each case on a fresh line: each write read on its own, so that the
  // split reaches the decoders as it is, then the rest of what the door is
  // to get. Telnet offered or only answered; then full UTF-8 or UTF-8 keys.
  void ExpectReceived(ConnectionKind kind, std::span<const KeysCase> cases, bool offer, bool fullUtf8) {
    for (const KeysCase& c : cases) {
      SCOPED_TRACE(c.Door);
      Reopen(kind, c.Telnet, offer);
      if (fullUtf8)
        driver->SetLineUtf8(Port, true);
      else
        driver->SetLineUtf8Keys(Port, true);
      std::string got;
      for (const std::string& w : c.Writes) {
        PeerWrite(conn.Peer, w);
        IdleWait(SafetyMs);
        while (driver->Status(Port) & FossilBits::DataReady) got += static_cast<char>(driver->Receive(Port));
      }
      got += ReceiveBytes(c.Door.size() > got.size() ? c.Door.size() - got.size() : 0);
      EXPECT_EQ(got, c.Door);
    }
  }

  bool Carrier() { return (driver->Status(Port) & FossilBits::Carrier) != 0; }
  bool Room() { return (driver->Status(Port) & LineDriver::OutputRoom) != 0; }

  // Fills the kernel's queue and the driver's buffer against a peer that
  // does not read; never blocks, since it stops when the buffer is full.
  size_t FillUntilFull() {
    size_t sent = 0;
    while (Room()) {
      driver->Transmit(Port, 'x');
      ++sent;
    }
    return sent;
  }

  std::unique_ptr<LineDriver> driver = std::make_unique<LineDriver>();
  Connection conn;
};

class EveryLine : public LineDriverTest, public ::testing::WithParamInterface<ConnectionKind> {};

TEST_P(EveryLine, RawBytesPassBothWaysUnchanged) {
  Open(GetParam());
  ASSERT_TRUE(Carrier());
  const std::string out = EveryByte(64);  // more than the driver's buffer
  std::string atPeer;
  std::thread reader([&] { atPeer = PeerRead(conn.Peer, out.size()); });
  Send(out);
  while (!(driver->Status(Port) & FossilBits::OutputEmpty) && Carrier()) IdleWait(10);
  reader.join();
  EXPECT_EQ(atPeer, out);

  const std::string in = EveryByte(32);
  std::thread writer([&] { PeerWrite(conn.Peer, in); });
  std::string atDoor = ReceiveBytes(in.size());
  writer.join();
  EXPECT_EQ(atDoor, in);
}

TEST_P(EveryLine, ThePeerClosingIsACarrierLossWithinOneWait) {
  Open(GetParam());
  ASSERT_TRUE(Carrier());
  close(conn.Peer);
  conn.Peer = -1;
  IdleWait(SafetyMs);
  EXPECT_FALSE(Carrier());
}

TEST_P(EveryLine, UnreadKeysArriveBeforeTheHangUpIsSeen) {
  Open(GetParam());
  PeerWrite(conn.Peer, "bye");
  // A pty loses what its master wrote when the master closes first.
  if (!conn.Pty) {
    close(conn.Peer);
    conn.Peer = -1;
  }
  EXPECT_EQ(ReceiveBytes(3), "bye");
}

TEST_P(EveryLine, LoweringDtrEndsTheConnection) {
  Open(GetParam());
  Send("last words");
  driver->SetDtr(Port, false);
  EXPECT_FALSE(Carrier());
  EXPECT_EQ(PeerRead(conn.Peer, 10), "last words");
  EXPECT_TRUE(PeerSeesEnd(conn.Peer));
  // Raising it again does not bring the caller back.
  driver->SetDtr(Port, true);
  EXPECT_FALSE(Carrier());
}

TEST_P(EveryLine, TelnetDoubles255AndNothingOfTheProtocolReachesTheDoor) {
  Open(GetParam(), true);
  const std::string offers = Bytes({IAC, WILL, 1, IAC, WILL, 3, IAC, WILL, 0, IAC, DO, 0});
  EXPECT_EQ(PeerRead(conn.Peer, offers.size()), offers);

  Send(Bytes({'a', IAC, 'b'}));
  EXPECT_EQ(PeerRead(conn.Peer, 4), Bytes({'a', IAC, IAC, 'b'}));

  // The caller agrees, sends data with commands, a subnegotiation and a
  // 255 all split across writes, and asks for an option the door refuses.
  PeerWrite(conn.Peer, Bytes({IAC, DO, 1, IAC, DO, 3, IAC, WILL, 0, 'x', IAC}));
  EXPECT_EQ(ReceiveBytes(1), "x");
  PeerWrite(conn.Peer, Bytes({IAC, 'y', IAC, SB, 31, 0}));
  PeerWrite(conn.Peer, Bytes({80, 0, 25, IAC, SE, 'z', '\r', 0}));
  PeerWrite(conn.Peer, Bytes({IAC, WILL, 24, '\r', '\n', '!'}));
  EXPECT_EQ(ReceiveBytes(6), Bytes({IAC, 'y', 'z', '\r', '\r', '!'}));
  IdleWait(0);  // the refusal goes out before the next wait
  EXPECT_EQ(PeerRead(conn.Peer, 3), Bytes({IAC, DONT, 24}));
}

TEST_P(EveryLine, TelnetBreakIsTheBreakCommand) {
  Open(GetParam(), true);
  PeerRead(conn.Peer, 12);  // the offers
  driver->SetBreak(Port, true);
  driver->SetBreak(Port, false);
  EXPECT_EQ(PeerRead(conn.Peer, 2), Bytes({IAC, BRK}));
}

INSTANTIATE_TEST_SUITE_P(Lines, EveryLine,
                         ::testing::Values(ConnectionKind::SocketPair, ConnectionKind::Pty, ConnectionKind::Tcp),
                         [](const auto& info) { return KindName(info.param); });

class SocketLines : public LineDriverTest, public ::testing::WithParamInterface<ConnectionKind> {};

TEST_P(SocketLines, TransmitWaitsOnlyWhenTheBufferIsFullAndGivesUpWhenThePeerGoes) {
  Open(GetParam());
  size_t accepted = FillUntilFull();
  EXPECT_GT(accepted, LineDriver::OutputBufferSize);  // the kernel took its share without a wait
  EXPECT_FALSE(driver->Status(Port) & FossilBits::OutputEmpty);

  std::atomic<bool> peerGone = false;
  std::thread hangUp([&] {
    std::this_thread::sleep_for(100ms);
    peerGone = true;
    close(conn.Peer);
  });
  // With the buffer full each byte waits for room, until the peer is gone.
  auto end = std::chrono::steady_clock::now() + 10s;
  while (Carrier() && std::chrono::steady_clock::now() < end) driver->Transmit(Port, 'y');
  EXPECT_TRUE(peerGone);
  hangUp.join();
  conn.Peer = -1;
  EXPECT_FALSE(Carrier());
}

TEST_P(SocketLines, PurgeDropsWhatIsStillInTheBuffer) {
  Open(GetParam());
  size_t accepted = FillUntilFull();
  driver->PurgeOutput(Port);
  EXPECT_TRUE(Room());
  Send("END");
  std::string atPeer;
  std::thread reader([&] { atPeer = PeerReadUntil(conn.Peer, "END"); });
  while (!(driver->Status(Port) & FossilBits::OutputEmpty) && Carrier()) IdleWait(10);
  reader.join();
  ASSERT_TRUE(atPeer.ends_with("END"));
  EXPECT_LE(atPeer.size() - 3, accepted - LineDriver::OutputBufferSize);
  EXPECT_EQ(atPeer.find_first_not_of('x'), atPeer.size() - 3);
}

// What SendString asks of a driver (a status read and a transmit for each
// byte) is done in fewer steps here; it must leave the line and the status
// word as Transmit does, a byte at a time and in runs.
TEST_P(SocketLines, TransmitWhileCarrierSendsAndReportsAsTransmitDoes) {
  Open(GetParam());
  size_t accepted = 0;
  const uint8_t x = 'x';
  while (Room()) {
    driver->TransmitWhileCarrier(Port, &x, 1);
    ++accepted;
  }
  EXPECT_GT(accepted, LineDriver::OutputBufferSize);  // the kernel took its share without a wait
  EXPECT_FALSE(driver->Status(Port) & FossilBits::OutputEmpty);

  // A run into the full buffer waits for room while the peer reads.
  const std::string run = EveryByte(200);
  std::string atPeer;
  std::thread reader([&] { atPeer = PeerRead(conn.Peer, accepted + run.size()); });
  driver->TransmitWhileCarrier(Port, reinterpret_cast<const uint8_t*>(run.data()), run.size());
  driver->Flush(Port);
  while (!(driver->Status(Port) & FossilBits::OutputEmpty) && Carrier()) IdleWait(10);
  reader.join();
  EXPECT_EQ(atPeer, std::string(accepted, 'x') + run);
  EXPECT_TRUE(Room());
}

// The line in UTF-8: what the door sends, one byte at a time or as a run,
// raw and through telnet, and what comes back; off, every byte as it was.
TEST_P(SocketLines, Utf8IsSpokenAtTheWireAndOffLeavesEveryByte) {
  struct Case {
    bool Telnet, Utf8;
    std::string Door, Wire;
  };
  const Case cases[] = {
      {false, false, EveryByte(1), EveryByte(1)},
      {true, false, Bytes({'a', IAC, 0xCD}), Bytes({'a', IAC, IAC, 0xCD})},
      {false, true, "\x1b[1;33m\xC9\xCD\xBB\r\n", "\x1b[1;33m\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97\r\n"},
      // 255 becomes C2 A0 before telnet sees it: nothing to double.
      {true, true, Bytes({'a', IAC, 0xCD}), "a\xC2\xA0\xE2\x95\x90"},
  };
  for (const Case& c : cases) {
    for (bool asRun : {false, true}) {
      SCOPED_TRACE(std::string(c.Telnet ? "telnet" : "raw") + (c.Utf8 ? ", UTF-8" : ", off") +
                   (asRun ? ", a run" : ", byte by byte"));
      driver = std::make_unique<LineDriver>();
      CloseConnection(conn);
      Open(GetParam(), c.Telnet);
      if (c.Telnet) PeerRead(conn.Peer, 12);  // the offers
      if (c.Utf8) driver->SetLineUtf8(Port, true);
      if (asRun) {
        driver->TransmitWhileCarrier(Port, reinterpret_cast<const uint8_t*>(c.Door.data()), c.Door.size());
        driver->Flush(Port);
      } else {
        Send(c.Door);
      }
      EXPECT_EQ(PeerRead(conn.Peer, c.Wire.size()), c.Wire);
    }
  }
}

// A run far longer than the buffer is encoded a piece at a time as room
// allows: every block it fills must end and the next begin where the
// encoding left off, with no byte lost, repeated or split from its IAC or
// its character's rest.
TEST_P(SocketLines, AnEncodedRunLongerThanTheBufferArrivesWhole) {
  const std::string door = EveryByte(300);
  for (bool utf8 : {false, true}) {
    SCOPED_TRACE(utf8 ? "telnet, UTF-8" : "telnet");
    Reopen(GetParam(), true);
    PeerRead(conn.Peer, 12);  // the offers
    if (utf8) driver->SetLineUtf8(Port, true);
    std::string wire;
    for (char ch : door) {
      const auto c = static_cast<uint8_t>(ch);
      if (utf8)
        wire += Utf8ForCp437(c);
      else
        wire += c == IAC ? Bytes({IAC, IAC}) : std::string(1, ch);
    }
    std::string atPeer;
    std::thread reader([&] { atPeer = PeerRead(conn.Peer, wire.size()); });
    SendRun(door);
    while (!(driver->Status(Port) & FossilBits::OutputEmpty) && Carrier()) IdleWait(10);
    reader.join();
    EXPECT_TRUE(atPeer == wire) << atPeer.size() << " bytes of " << wire.size();
  }
}

TEST_P(SocketLines, Utf8InputIsCodePage437AlsoSplitAcrossReadsAndTelnetCommands) {
  const KeysCase cases[] = {
      {false, {"Gr\xC3", "\xBC\xC3\x9F" "e\r"}, "Gr\x81\xE1" "e\r"},
      {false, {"\xE2", "\x95", "\x90", "\x80?"}, "\xCD??"},
      // A telnet command inside a character is taken out first.
      {true, {Bytes({0xC3, IAC, DO, 1, 0xBC}), "\r\n"}, "\x81\r"},
      {true, {Bytes({0xC2, 0xA0, IAC, IAC})}, Bytes({0xFF, '?'})},
  };
  ExpectReceived(GetParam(), cases, /*offer=*/true, /*fullUtf8=*/true);
}

// Keys through a host that translates the door's output for a UTF-8 caller
// and passes the keys on as typed: a whole sequence of a code page 437
// character becomes it, every other byte stays, and a lead byte that nothing
// follows reaches the door once it has waited long enough.
TEST_P(SocketLines, Utf8KeysAreCodePage437WhereTheyFormItAndAsTypedOtherwise) {
  const KeysCase cases[] = {
      {false, {"Gr\xC3", "\xBC\xC3\x9F" "e\r"}, "Gr\x81\xE1" "e\r"},
      {false, {"\xC9\xCD\xBB\r"}, "\xC9\xCD\xBB\r"},  // CD BB: U+037B, which code page 437 lacks
      {false, {"\xE2\x82\xAC"}, "\xE2\x82\xAC"},
      {false, {"x\xC9"}, "x\xC9"},
      // Telnet is taken out first, on a line that only answers.
      {true, {Bytes({0xC3, IAC, DO, 1, 0xBC}), "\r\n"}, "\x81\r"},
      {true, {Bytes({0xC9, IAC, IAC})}, Bytes({0xC9, 0xFF})},
  };
  ExpectReceived(GetParam(), cases, /*offer=*/false, /*fullUtf8=*/false);
}

// A telnet socket a BBS hands over: the door offers nothing and sends bytes
// as they are, through its fast path too, until the peer's first command;
// from then on it speaks telnet as a negotiating line does.
TEST_P(SocketLines, AnAnsweringTelnetLineSpeaksTelnetOnlyOnceThePeerHas) {
  OpenChosen(GetParam(), true, false);
  Send(Bytes({'a', IAC}));
  SendRun(Bytes({'b', IAC}));
  driver->SetBreak(Port, true);
  driver->SetBreak(Port, false);
  EXPECT_EQ(PeerRead(conn.Peer, 4), Bytes({'a', IAC, 'b', IAC}));

  // A doubled 255 is the caller's data, not telnet.
  PeerWrite(conn.Peer, Bytes({'x', IAC, IAC}));
  EXPECT_EQ(ReceiveBytes(2), Bytes({'x', IAC}));
  SendRun(Bytes({IAC}));
  EXPECT_EQ(PeerRead(conn.Peer, 1), Bytes({IAC}));

  // The first command is answered and stripped; line ends still become CR.
  PeerWrite(conn.Peer, Bytes({IAC, DO, 1, 'y', '\r', 0}));
  EXPECT_EQ(ReceiveBytes(2), "y\r");
  IdleWait(0);  // the answer goes out before the next wait
  EXPECT_EQ(PeerRead(conn.Peer, 3), Bytes({IAC, WILL, 1}));

  Send(Bytes({'c', IAC}));
  SendRun(Bytes({IAC, 'd'}));
  driver->SetBreak(Port, true);
  driver->SetBreak(Port, false);
  EXPECT_EQ(PeerRead(conn.Peer, 8), Bytes({'c', IAC, IAC, IAC, IAC, 'd', IAC, BRK}));
}

// A peer that negotiates without end and never reads: the door's answers
// pile up only so far, then it stops reading and the peer's side fills.
TEST_P(SocketLines, APeerThatNegotiatesAndNeverReadsIsNotReadWithoutEnd) {
  OpenChosen(GetParam(), true, false);
  fcntl(conn.Peer, F_SETFL, fcntl(conn.Peer, F_GETFL) | O_NONBLOCK);
  std::string offers;
  for (int i = 0; i < 4096; ++i) offers += Bytes({IAC, WILL, 99});
  constexpr size_t Plenty = 64u << 20;  // far past anything the door may hold
  size_t written = 0;
  int blockedRounds = 0;
  while (written < Plenty && blockedRounds < 50) {
    const ssize_t n = send(conn.Peer, offers.data(), offers.size(), MSG_NOSIGNAL);
    if (n > 0) {
      written += static_cast<size_t>(n);
      blockedRounds = 0;
    } else {
      ++blockedRounds;
    }
    IdleWait(0);
  }
  EXPECT_LT(written, 8u << 20) << "the door went on reading what it could never answer";
  EXPECT_EQ(blockedRounds, 50);
}

TEST_P(SocketLines, AnAnsweringLineKeepsWhatThePeerShowedWhenItOpensAgainAfterAProgram) {
  for (bool peerSpoke : {false, true}) {
    SCOPED_TRACE(peerSpoke ? "the peer spoke telnet" : "the peer sent raw bytes");
    Reopen(GetParam(), true, false);
    PeerWrite(conn.Peer, peerSpoke ? Bytes({IAC, DO, 1, 'k'}) : "k");
    EXPECT_EQ(ReceiveBytes(1), "k");
    driver->Deinit(Port);
    if (peerSpoke) {
      EXPECT_EQ(PeerRead(conn.Peer, 3), Bytes({IAC, WILL, 1}));
    }
    ASSERT_EQ(driver->Init(Port), FossilBits::InitOk);
    Send(Bytes({IAC}));
    const std::string expected = peerSpoke ? Bytes({IAC, IAC}) : Bytes({IAC});
    EXPECT_EQ(PeerRead(conn.Peer, expected.size()), expected);  // and no offer before it
  }
}

TEST_P(SocketLines, Utf8StaysWhenTheSameLineOpensAgainAfterAProgram) {
  Open(GetParam());
  driver->SetLineUtf8(Port, true);
  driver->Deinit(Port);
  ASSERT_EQ(driver->Init(Port), FossilBits::InitOk);
  Send("\xCD");
  EXPECT_EQ(PeerRead(conn.Peer, 3), "\xE2\x95\x90");
}

// UTF-8 keys on the kit's clock: a character cut at the end of a read waits
// for its rest, from its first byte on, at most HeldKeyMs; while it waits it
// is not data for the door, and the idle wait is set to wake for it.
class HeldKeys : public LineDriverTest {
 protected:
  void SetUp() override {
    LineDriverTest::SetUp();
    InstallClock(&clock);
  }

  // What the door has after a look at the line ms on: status reads look at
  // the kernel now and then, once the clock has moved.
  std::string LookAfter(int ms) {
    clock.Advance(ms);
    for (int i = 0; i < 1000; ++i) driver->Status(Port);
    std::string got;
    while (driver->Status(Port) & FossilBits::DataReady) got += static_cast<char>(driver->Receive(Port));
    return got;
  }

  FakeClock clock;
};

TEST_F(HeldKeys, ACharacterCutAtTheEndOfAReadWaitsForItsRestOnlySoLong) {
  constexpr int Hold = LineDriver::HeldKeyMs;
  struct Step {
    int AfterMs;
    std::string Write, Door;
    int WaitLimitMs;
  };
  struct Case {
    const char* Name;
    std::vector<Step> Steps;
  };
  const Case cases[] = {
      {"a lone lead byte", {{1, "x\xC9", "x", Hold}, {Hold - 1, "", "", 1}, {1, "", "\xC9", -1}}},
      {"the rest in time", {{1, "\xC3", "", Hold}, {Hold - 10, "\xBC", "\x81", -1}, {Hold, "", "", -1}}},
      {"one character in three reads",
       {{1, "\xE2", "", Hold}, {30, "\x95", "", Hold - 30}, {Hold - 31, "", "", 1}, {1, "", "\xE2\x95", -1}}},
      {"a character begun in a later read waits from then",
       {{1, "\xC3", "", Hold}, {40, "\xBC\xE2", "\x81", Hold}, {Hold - 1, "", "", 1}, {1, "", "\xE2", -1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Reopen(ConnectionKind::SocketPair, false);
    driver->SetLineUtf8Keys(Port, true);
    int at = 0;
    for (const Step& step : c.Steps) {
      at += step.AfterMs;
      SCOPED_TRACE("at " + std::to_string(at) + " ms");
      if (!step.Write.empty()) PeerWrite(conn.Peer, step.Write);
      EXPECT_EQ(LookAfter(step.AfterMs), step.Door);
      EXPECT_EQ(driver->WaitLimitMs(), step.WaitLimitMs);
    }
  }
}

// Kept after a program as full UTF-8 is; full UTF-8 decodes strictly and
// waits for a character's rest as long as it takes; turning the keys off
// gives what was held as it was typed.
TEST_F(HeldKeys, FullUtf8GoesFirstAndTurningTheKeysOffGivesWhatIsHeld) {
  Open(ConnectionKind::SocketPair);
  driver->SetLineUtf8Keys(Port, true);
  driver->Deinit(Port);
  ASSERT_EQ(driver->Init(Port), FossilBits::InitOk);
  PeerWrite(conn.Peer, "\xC3\xBC\xE2\x82\xAC");
  EXPECT_EQ(LookAfter(1), "\x81\xE2\x82\xAC");

  driver->SetLineUtf8(Port, true);
  PeerWrite(conn.Peer, "\xE2\x82\xAC\xC9");
  EXPECT_EQ(LookAfter(1), "?");
  EXPECT_EQ(LookAfter(10 * LineDriver::HeldKeyMs), "");
  EXPECT_EQ(driver->WaitLimitMs(), -1);
  driver->SetLineUtf8(Port, false);

  PeerWrite(conn.Peer, "\xC3\xBC\xC9");
  EXPECT_EQ(LookAfter(1), "\x81");
  driver->SetLineUtf8Keys(Port, false);
  EXPECT_EQ(LookAfter(1), "\xC9");
  PeerWrite(conn.Peer, "\xC3\xBC");
  EXPECT_EQ(LookAfter(1), "\xC3\xBC");
}

// A key that has reached the line while output goes out holds what the
// driver buffers until the door has looked: a display under hot keys polls
// before its next character, still writes the one in hand (and what that
// does), and purges, and none of the held output reaches the caller. When
// the key stops nothing, it all goes, in order, at the door's next flush or
// wait, or with a look at the line a millisecond on that finds nothing new.
enum class AfterTheKey { Purge, Flush, QuietLook };

std::string AfterTheKeyName(AfterTheKey after) {
  switch (after) {
    case AfterTheKey::Purge: return "Purged";
    case AfterTheKey::Flush: return "Flushed";
    case AfterTheKey::QuietLook: return "QuietLook";
  }
  return "";
}

// On the kit's clock: "a look a millisecond on" must mean the test's
// millisecond, not whatever a loaded machine takes between two steps.
class HeldOutput : public LineDriverTest,
                   public ::testing::WithParamInterface<std::tuple<ConnectionKind, AfterTheKey>> {
 protected:
  void SetUp() override {
    LineDriverTest::SetUp();
    InstallClock(&clock);
  }
  FakeClock clock;
};

TEST_P(HeldOutput, AKeyThatHasComeHoldsTheNextBlockUntilTheDoorHasLooked) {
  const auto [kind, after] = GetParam();
  Open(kind);
  PeerWrite(conn.Peer, "S");
  pollfd p{conn.Door, POLLIN, 0};
  ASSERT_EQ(poll(&p, 1, SafetyMs), 1);  // the key is in the door's kernel queue
  ClearInputChange();
  const std::string screen = EveryByte(80);  // more than a block
  driver->TransmitWhileCarrier(Port, reinterpret_cast<const uint8_t*>(screen.data()), screen.size());
  EXPECT_TRUE(driver->Status(Port) & FossilBits::DataReady);
  EXPECT_TRUE(InputChangeNoted());
  EXPECT_FALSE(Room());
  EXPECT_EQ(driver->Receive(Port), 'S');  // the door's poll
  const uint8_t inHand = 'h', next = 'n';
  driver->TransmitWhileCarrier(Port, &inHand, 1);
  driver->TransmitWhileCarrier(Port, &next, 1);  // what the character does (a clear screen, say)
  std::string expected = screen + "hn";
  switch (after) {
    case AfterTheKey::Purge:
      driver->PurgeOutput(Port);
      expected.clear();
      break;
    case AfterTheKey::Flush:
      break;  // the flush after END below
    case AfterTheKey::QuietLook: {
      clock.Advance(2);
      // Status reads look at the line now and then; the next of them finds
      // nothing new.
      for (unsigned i = 0; i < 1000; ++i) driver->Status(Port);
      EXPECT_EQ(PeerRead(conn.Peer, expected.size()), expected);
      expected.clear();
      break;
    }
  }
  Send("END");
  EXPECT_EQ(PeerReadUntil(conn.Peer, "END"), expected + "END");
}

INSTANTIATE_TEST_SUITE_P(Lines, HeldOutput,
                         ::testing::Combine(::testing::Values(ConnectionKind::SocketPair, ConnectionKind::Tcp),
                                            ::testing::Values(AfterTheKey::Purge, AfterTheKey::Flush,
                                                              AfterTheKey::QuietLook)),
                         [](const auto& info) {
                           return KindName(std::get<0>(info.param)) + AfterTheKeyName(std::get<1>(info.param));
                         });

INSTANTIATE_TEST_SUITE_P(Lines, SocketLines, ::testing::Values(ConnectionKind::SocketPair, ConnectionKind::Tcp),
                         [](const auto& info) { return KindName(info.param); });

// On a socketpair the kernel's queue is what the peer has not read; over
// TCP it is what the peer's side has not acknowledged.
TEST_F(LineDriverTest, OutputIsEmptyOnlyOnceThePeerHasReadEverything) {
  Open(ConnectionKind::SocketPair);
  Send("abc");
  IdleWait(20);
  EXPECT_FALSE(driver->Status(Port) & FossilBits::OutputEmpty);  // in the kernel, unread
  EXPECT_EQ(PeerRead(conn.Peer, 3), "abc");
  IdleWait(20);
  EXPECT_TRUE(driver->Status(Port) & FossilBits::OutputEmpty);
}

// The kernel reports no event when its queue empties, so a wait (for the
// line to drain, say) must look again soon while it may hold output, less
// often the longer it does, and sleep on events alone once it is empty.
TEST_F(LineDriverTest, AWaitLooksAgainSoonOnlyWhileTheKernelMayHoldOutput) {
  Open(ConnectionKind::SocketPair);
  EXPECT_EQ(driver->WaitLimitMs(), -1);
  Send("abc");
  EXPECT_EQ(driver->WaitLimitMs(), 1);
  int previous = 1;
  for (int i = 0; i < 8; ++i) {
    IdleWait(SafetyMs);  // each ends at its limit: the peer reads nothing
    const int limit = driver->WaitLimitMs();
    EXPECT_GE(limit, previous);
    EXPECT_LE(limit, 32);
    previous = limit;
  }
  EXPECT_GT(previous, 1);
  EXPECT_EQ(PeerRead(conn.Peer, 3), "abc");
  IdleWait(SafetyMs);
  EXPECT_EQ(driver->WaitLimitMs(), -1);
  EXPECT_TRUE(driver->Status(Port) & FossilBits::OutputEmpty);
}

TEST_F(LineDriverTest, ReleaseKeepsAnInheritedDescriptorOpenAndPutsItsModeBack) {
  Open(ConnectionKind::SocketPair);
  EXPECT_TRUE(fcntl(conn.Door, F_GETFL) & O_NONBLOCK);
  EXPECT_EQ(driver->LineDescriptor(Port), conn.Door);
  driver->Deinit(Port);
  ASSERT_GE(fcntl(conn.Door, F_GETFD), 0);
  EXPECT_FALSE(fcntl(conn.Door, F_GETFL) & O_NONBLOCK);
  EXPECT_EQ(driver->LineDescriptor(Port), conn.Door);  // what a child program inherits
  EXPECT_EQ(driver->Status(Port), 0);

  // Started again after the child, on the same connection.
  ASSERT_EQ(driver->Init(Port), FossilBits::InitOk);
  PeerWrite(conn.Peer, "k");
  EXPECT_EQ(ReceiveBytes(1), "k");
}

TEST_F(LineDriverTest, APtyOpenedByItsPathIsClosedOnReleaseAndHasNoChildDescriptor) {
  conn = Connect(ConnectionKind::Pty);
  setenv("FOSSIL_COM1", ttyname(conn.Door), 1);
  auto openDescriptors = [] {
    return std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {});
  };
  auto before = openDescriptors();
  ASSERT_EQ(driver->Init(Port), FossilBits::InitOk);
  EXPECT_EQ(openDescriptors(), before + 1);
  EXPECT_EQ(driver->LineDescriptor(Port), -1);
  PeerWrite(conn.Peer, "hi");
  EXPECT_EQ(ReceiveBytes(2), "hi");
  driver->Deinit(Port);
  EXPECT_EQ(openDescriptors(), before);
}

TEST_F(LineDriverTest, APortThatCannotBeOpenedFailsInit) {
  for (const char* value : {"/dev/does-not-exist", "fd:987", "fd:", "fd:4,telnet,"}) {
    SCOPED_TRACE(value);
    setenv("FOSSIL_COM1", value, 1);
    EXPECT_NE(driver->Init(Port), FossilBits::InitOk);
    EXPECT_EQ(driver->Status(Port), 0);
  }
}

TEST_F(LineDriverTest, TheIdleWaitSendsWhatIsPendingAndWatchesForOutputOnlyThen) {
  Open(ConnectionKind::SocketPair);
  driver->Transmit(Port, 'e');  // an echo, still in the driver's buffer
  std::vector<pollfd> fds;
  driver->BeforeWait(fds);
  EXPECT_EQ(PeerRead(conn.Peer, 1), "e");
  ASSERT_EQ(fds.size(), 1u);
  EXPECT_EQ(fds[0].fd, conn.Door);
  // Nothing is left to send, so a writable line cannot wake the wait.
  EXPECT_EQ(fds[0].events, POLLIN | POLLRDHUP);
}

TEST_F(LineDriverTest, UnreadInputKeepsAWaitAwakeOnlyWhileTheDoorCanStillLookAtIt) {
  Open(ConnectionKind::SocketPair);
  PeerWrite(conn.Peer, "ab");
  IdleWait(SafetyMs);  // ends as the bytes arrive
  // A wait for something else (a local key) now sleeps over them.
  EXPECT_FALSE(driver->HasInput());
  EXPECT_EQ(driver->Receive(Port), 'a');
  EXPECT_TRUE(driver->HasInput());  // the door is reading: "b" is next
  EXPECT_EQ(driver->Receive(Port), 'b');
  EXPECT_FALSE(driver->HasInput());

  // Bytes taken in while the door was busy sending wake the next wait.
  PeerWrite(conn.Peer, "c");
  auto end = std::chrono::steady_clock::now() + 10s;
  while (!(driver->Status(Port) & FossilBits::DataReady) && std::chrono::steady_clock::now() < end) {
  }
  EXPECT_TRUE(driver->HasInput());
}

TEST_F(LineDriverTest, WaitOutputDrainedSleepsUntilThePeerHasReadOrGone) {
  Open(ConnectionKind::SocketPair);
  InstallFossilDriver(driver.get());
  Fossil.Port = Port;
  Send("drain me");
  std::atomic<bool> reading = false;
  std::string atPeer;
  std::thread reader([&] {
    std::this_thread::sleep_for(50ms);
    reading = true;
    atPeer = PeerRead(conn.Peer, 8);
  });
  WaitOutputDrained();
  EXPECT_TRUE(reading);
  reader.join();
  EXPECT_EQ(atPeer, "drain me");

  Send("never read");
  std::thread hangUp([&] {
    std::this_thread::sleep_for(50ms);
    shutdown(conn.Peer, SHUT_RDWR);
  });
  WaitOutputDrained();
  hangUp.join();
  EXPECT_FALSE(CarrierDetected());
  InstallFossilDriver(nullptr);
  Fossil = FossilState{};
}

}  // namespace
