// A display with hot keys on the door's own line driver over a socketpair:
// what a hot key keeps from the caller once it has reached the line. The
// socketpair hands bytes over at once, so what the caller has when the key
// goes is exact, and none of what the door writes after it may follow.
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "platform/line/fossil_driver.h"
#include "platform/pc/keyboard.h"
#include "platform/line_peer.h"
#include "serial/fossil.h"
#include "support/kit_fixture.h"
#include "support/test_session.h"
#include "texts/display_file.h"

namespace {

constexpr size_t Block = 16384;  // what the driver hands the kernel at a time

// The caller's side, worked from the door's key poll: it takes what has
// arrived, and presses the hot key once a block has.
struct Caller {
  int Fd = -1;
  std::string Got;
  size_t HadWhenPressed = 0;
  bool Pressed = false;

  void Take() {
    char buf[65536];
    for (ssize_t n; (n = read(Fd, buf, sizeof buf)) > 0;) Got.append(buf, static_cast<size_t>(n));
  }
};
Caller TheCaller;

class DisplayOnTheLine : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    conn = Connect(ConnectionKind::SocketPair);
    fcntl(conn.Peer, F_SETFL, fcntl(conn.Peer, F_GETFL) | O_NONBLOCK);
    setenv("FOSSIL_COM1", ("fd:" + std::to_string(conn.Door)).c_str(), 1);
    // The line driver in place of the fake line. The clock stays fake, so
    // the driver's timed looks at the line (once a millisecond) never come
    // during the display: only its look before each block can find the key.
    OpenTestSession({.clock = &clock, .openLine = true});
    TheCaller = Caller{};
    TheCaller.Fd = conn.Peer;
  }
  void TearDown() override {
    SetKeyboardPoller(nullptr);
    DoneFossil();
    CloseConnection(conn);
    unsetenv("FOSSIL_COM1");
    KitTest::TearDown();
  }
  Connection conn;
};

TEST_F(DisplayOnTheLine, AHotKeyThatHasReachedTheLineKeepsTheRestOfTheFileFromTheCaller) {
  std::string screen;
  // Each line ends in a form feed, which the output device turns into the
  // caller's clear screen on its own, so its batches go out as several runs
  // and a key can be found between two of them, with a character in hand.
  for (int i = 0; screen.size() < 4 * Block; ++i) screen += "Line " + std::to_string(i) + " of the screen\f";
  WriteFile("LONG.ASC", screen);
  SetKeyboardPoller([] {
    TheCaller.Take();
    if (TheCaller.Pressed || TheCaller.Got.size() < Block) return;
    TheCaller.Pressed = true;
    TheCaller.HadWhenPressed = TheCaller.Got.size();
    PeerWrite(TheCaller.Fd, "S");
  });
  EXPECT_EQ(DisplayFile("LONG", "sS", 0), 'S');
  ASSERT_TRUE(TheCaller.Pressed);
  SetKeyboardPoller(nullptr);
  SendString("END");
  TheFossilDriver().Flush(Fossil.Port);
  TheCaller.Got += PeerReadUntil(conn.Peer, "END");
  EXPECT_EQ(TheCaller.Got.substr(TheCaller.HadWhenPressed), "END");
}

}  // namespace
