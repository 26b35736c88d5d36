// The console on a real terminal: a pseudo-terminal whose other side is
// read by libvterm, so what the sysop would see can be looked at cell by
// cell, and keys can be typed as a terminal sends them.
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>
#include <vterm.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <thread>

#include "platform/console/console.h"
#include "platform/pc/cp437.h"
#include "platform/time/idle_wait.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/screen.h"
#include "support/kit_fixture.h"
#include "support/pty_terminal.h"

// ncurses keeps the allocation it made for a newterm that failed (an
// unknown terminal type, tried below); the leak checker is told so.
extern "C" const char* __lsan_default_suppressions() { return "leak:new_prescr\n"; }

namespace {

using namespace std::chrono_literals;

constexpr const char* TermName = PtyTerminal::TermName;

class ConsolePty : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    unsetenv("DOOR_CONSOLE");
  }

  void TearDown() override {
    ConsoleStop();
    Close();
    KitTest::TearDown();
  }

  // A terminal of the given size, and the console started on it.
  void Open(int rows = 25, int cols = 80, bool start = true) {
    term_ = std::make_unique<PtyTerminal>(rows, cols);
    slave_ = term_->Slave();
    if (start) {
      ASSERT_TRUE(ConsoleStartOn(slave_, slave_, TermName));
    }
  }

  void Close() {
    term_.reset();
    slave_ = -1;
  }

  void Resize(int rows, int cols) { term_->Resize(rows, cols); }
  template <class Pred>
  bool SyncUntil(Pred pred, std::chrono::milliseconds limit = 5000ms) {
    return term_->SyncUntil(pred, limit);
  }
  std::string Received() { return term_->Received(); }
  VTermScreenCell CellAt(int row, int col) { return term_->CellAt(row, col); }
  char32_t GlyphAt(int row, int col) { return term_->GlyphAt(row, col); }
  std::string RowText(int row, int cols = 80) { return term_->RowText(row, cols); }
  VTermPos Cursor() { return term_->Cursor(); }
  void Type(const std::string& bytes) { term_->Type(bytes); }

  // The keys the console turns the typed bytes into.
  std::vector<std::pair<int, int>> KeysFor(const std::string& bytes, size_t expected) {
    Type(bytes);
    std::vector<std::pair<int, int>> keys;
    const auto end = std::chrono::steady_clock::now() + 3s;
    while (keys.size() < expected && std::chrono::steady_clock::now() < end) {
      pollfd p{slave_, POLLIN, 0};
      poll(&p, 1, 20);
      while (BiosKeyWaiting()) {
        BiosKey k = BiosReadKey();
        keys.emplace_back(k.Ch, k.Scan);
      }
    }
    return keys;
  }

  termios SlaveModes() {
    termios t{};
    tcgetattr(slave_, &t);
    return t;
  }

  void Put(int col0, int row0, uint8_t ch, uint8_t attr) {
    ScreenCell(col0, row0) = Cell{ch, attr};
    MarkScreenChanged();
  }
  void PutText(int col0, int row0, const std::string& text, uint8_t attr) {
    for (size_t i = 0; i < text.size(); ++i) Put(col0 + int(i), row0, static_cast<uint8_t>(text[i]), attr);
  }

  std::unique_ptr<PtyTerminal> term_;
  int slave_ = -1;
};

int Indexed(const VTermColor& c) { return VTERM_COLOR_IS_INDEXED(&c) ? c.indexed.idx : -1; }

TEST_F(ConsolePty, DrawsGlyphsColoursBlinkAndCursor) {
  Open();
  PutText(0, 0, "\xC9\xCD\xBB", 0x1F);         // box corner and line, white on blue
  PutText(4, 1, "\xB0\xB1\xB2", 0x06);         // shades in brown
  PutText(0, 2, "\x01\x81\xFE", 0x8C);         // blinking light red
  Put(79, 24, 0xFE, 0x4E);                     // the bottom right corner, yellow on red
  CrtGotoXY(10, 5);
  ConsoleRefresh(true);
  ASSERT_TRUE(SyncUntil([&] { return GlyphAt(0, 0) == U'╔' && GlyphAt(24, 79) == U'■'; })) << Received();

  EXPECT_EQ(RowText(0), "\xC9\xCD\xBB");
  EXPECT_EQ(RowText(1), "    \xB0\xB1\xB2");
  EXPECT_EQ(RowText(2), "\x01\x81\xFE");
  EXPECT_EQ(GlyphAt(2, 0), U'☺');
  EXPECT_EQ(GlyphAt(2, 1), U'ü');

  struct Want {
    int Row, Col, Fg, Bg;
    bool Blink;
  } wants[] = {
      {0, 0, 15, 4, false}, {1, 5, 3, 0, false}, {2, 1, 9, 0, true}, {24, 79, 11, 1, false},
      {10, 10, 7, 0, false},  // a blank light grey on black cell
  };
  for (const Want& w : wants) {
    const VTermScreenCell c = CellAt(w.Row, w.Col);
    EXPECT_EQ(Indexed(c.fg), w.Fg) << w.Row << "," << w.Col;
    EXPECT_EQ(Indexed(c.bg), w.Bg) << w.Row << "," << w.Col;
    EXPECT_EQ(bool(c.attrs.blink), w.Blink) << w.Row << "," << w.Col;
  }
  EXPECT_EQ(Cursor().row, 4);
  EXPECT_EQ(Cursor().col, 9);
}

TEST_F(ConsolePty, RedrawsOnlyTheCellsThatChanged) {
  Open();
  for (int row = 0; row < 20; ++row) PutText(0, row, "unchanged row of text " + std::to_string(row), 0x07);
  ConsoleRefresh(true);
  ASSERT_TRUE(SyncUntil([&] { return RowText(19) == "unchanged row of text 19"; }));
  const size_t mark = Received().size();
  ConsoleRefresh(true);  // nothing changed: nothing is sent
  Put(40, 10, 'X', 0x0A);
  ConsoleRefresh(true);
  ASSERT_TRUE(SyncUntil([&] { return GlyphAt(10, 40) == U'X'; }));
  const std::string sent = Received().substr(mark);
  EXPECT_LT(sent.size(), 100u) << "a one-cell change sent " << testing::PrintToString(sent);
  EXPECT_EQ(sent.find("unchanged"), std::string::npos);
}

TEST_F(ConsolePty, RefreshWithoutForceWaitsForItsInterval) {
  Open();
  ConsoleRefresh(true);
  Put(0, 0, 'A', 0x07);
  ConsoleRefresh(false);  // the fake clock has not moved: too soon
  clock.Advance(100);
  Put(1, 0, 'B', 0x07);
  ConsoleRefresh(false);
  ASSERT_TRUE(SyncUntil([&] { return RowText(0) == "AB"; }));
}

// With the real clock the door's waits go through poll(2): the console
// draws what is pending before it sleeps, and a key ends the sleep.
TEST_F(ConsolePty, WaitsDrawFirstAndWakeForAKey) {
  Open();
  InstallClock(nullptr);
  PutText(0, 5, "drawn before the wait", 0x07);
  IdleWait(0);
  ASSERT_TRUE(SyncUntil([&] { return RowText(5) == "drawn before the wait"; }));
  Type("k");
  const auto start = std::chrono::steady_clock::now();
  IdleWait(60000);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 30s) << "the key must end the wait";
  ASSERT_TRUE(BiosKeyWaiting());
  EXPECT_EQ(BiosReadKey().Ch, 'k');
  InstallClock(&clock);
}

TEST_F(ConsolePty, BellRingsOncePerNewBell) {
  Open();
  ConsoleRefresh(true);
  ASSERT_TRUE(SyncUntil([&] { return true; }));
  std::this_thread::sleep_for(50ms);
  const size_t mark = Received().size();
  CrtWrite(7);
  ConsoleRefresh(true);
  Put(0, 0, 'Z', 0x07);  // something to wait for after the bell
  ConsoleRefresh(true);
  ASSERT_TRUE(SyncUntil([&] { return GlyphAt(0, 0) == U'Z'; }));
  const std::string sent = Received().substr(mark);
  EXPECT_EQ(std::count(sent.begin(), sent.end(), '\a'), 1) << sent;
}

TEST_F(ConsolePty, TerminalKeysArriveAsPcKeys) {
  Open();
  struct Case {
    const char* Bytes;
    std::vector<std::pair<int, int>> Keys;
  } cases[] = {
      {"\033OP", {{0, 59}}},          // F1
      {"\033[21~", {{0, 68}}},        // F10
      {"\033[1;3P", {{0, 104}}},      // Alt-F1
      {"\033j", {{0, 36}}},           // Alt-J
      {"\033q", {{0, 16}}},           // Alt-Q
      {"\033[A", {{0, 72}}},          // Up, as tmux sends it
      {"\033OA", {{0, 72}}},          // Up, in keypad mode
      {"\033OD", {{0, 75}}},          // Left, in keypad mode
      {"\033[H", {{0, 71}}},          // Home, as xterm sends it
      {"\033[F", {{0, 79}}},          // End, as xterm sends it
      {"\033[11~", {{0, 59}}},        // F1, as a VT220 sends it
      {"\033[15;3~", {{0, 108}}},     // Alt-F5
      {"\033[B", {{0, 80}}},          // Down
      {"\033[D", {{0, 75}}},          // Left
      {"\033[C", {{0, 77}}},          // Right
      {"\033[1~", {{0, 71}}},         // Home
      {"\033[4~", {{0, 79}}},         // End
      {"\033[5~", {{0, 73}}},         // PgUp
      {"\033[6~", {{0, 81}}},         // PgDn
      {"\033[2~", {{0, 82}}},         // Ins
      {"\033[3~", {{0, 83}}},         // Del
      {"\033[Z", {{0, 15}}},          // Shift-Tab
      {"\033[1;5D", {{0, 115}}},      // Ctrl-Left
      {"\033[1;5C", {{0, 116}}},      // Ctrl-Right
      {"\x7f", {{8, 14}}},            // Backspace
      {"\x03", {{3, 46}}},            // Ctrl-C
      {"\r", {{13, 28}}},             // Enter
      {"a1", {{'a', 30}, {'1', 2}}},  // plain characters
      {"\xc3\xbc", {{129, 0}}},       // u with diaeresis, typed as UTF-8
      {"\033", {{27, 1}}},            // ESC alone, after the short delay
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KeysFor(c.Bytes, c.Keys.size()), c.Keys) << "typed " << testing::PrintToString(std::string(c.Bytes));
    EXPECT_FALSE(BiosKeyWaiting());
  }
}

TEST_F(ConsolePty, RawWhileRunningAndPutBackOnEveryHandOver) {
  Open(25, 80, false);
  const termios before = SlaveModes();
  ASSERT_TRUE(before.c_lflag & ICANON);
  ASSERT_TRUE(ConsoleStartOn(slave_, slave_, TermName));
  termios t = SlaveModes();
  EXPECT_FALSE(t.c_lflag & (ICANON | ECHO | ISIG)) << "Ctrl-C must reach the door as a key";
  EXPECT_FALSE(t.c_iflag & IXON) << "Ctrl-S and Ctrl-Q too";

  PutText(0, 0, "door screen", 0x07);
  ConsoleSuspend();
  t = SlaveModes();
  EXPECT_TRUE(t.c_lflag & ICANON) << "a child program gets the terminal in its normal mode";
  EXPECT_TRUE(t.c_lflag & ECHO);
  // The child writes over the screen; the door's screen comes back whole.
  const std::string child = "\033[H\033[2Jchild output";
  ASSERT_EQ(write(slave_, child.data(), child.size()), ssize_t(child.size()));
  ASSERT_TRUE(SyncUntil([&] { return RowText(0) == "child output"; }));
  ConsoleResume();
  EXPECT_FALSE(SlaveModes().c_lflag & ICANON);
  ASSERT_TRUE(SyncUntil([&] { return RowText(0) == "door screen"; })) << RowText(0);

  ConsoleStop();
  t = SlaveModes();
  EXPECT_EQ(t.c_lflag, before.c_lflag);
  EXPECT_EQ(t.c_iflag, before.c_iflag);
  EXPECT_EQ(t.c_oflag, before.c_oflag);
}

TEST_F(ConsolePty, LastScreenStaysInViewWithTheCursorBelowIt) {
  Open();
  PutText(0, 0, " \xFE No BBS system detected, halting !", 0x07);
  PutText(0, 2, "\xC9\xCD\xCD\xBB", 0x1F);
  ConsoleRefresh(true);
  ASSERT_TRUE(SyncUntil([&] { return GlyphAt(2, 0) == U'╔'; }));
  ConsoleStop();
  // Back on the terminal's normal screen, the last screen is there again.
  ASSERT_TRUE(SyncUntil([&] { return GlyphAt(2, 3) == U'╗' && Cursor().row == 3; }))
      << RowText(0) << "|" << RowText(2) << "| cursor row " << Cursor().row;
  EXPECT_EQ(RowText(0), " \xFE No BBS system detected, halting !");
  EXPECT_EQ(Indexed(CellAt(2, 0).bg), 4) << "colours are kept";
  EXPECT_EQ(Cursor().col, 0);
}

TEST_F(ConsolePty, SmallTerminalShowsWhatFitsAndANote) {
  Open(20, 60);
  PutText(0, 0, std::string(80, 'x'), 0x07);
  PutText(0, 18, "row 19", 0x07);
  PutText(0, 19, "row 20 hidden", 0x07);
  ConsoleRefresh(true);
  ASSERT_TRUE(SyncUntil([&] { return RowText(18, 60) == "row 19"; }));
  EXPECT_EQ(RowText(0, 60), std::string(60, 'x'));
  EXPECT_NE(RowText(19, 60).find("60x20"), std::string::npos) << RowText(19, 60);
  EXPECT_NE(RowText(19, 60).find("80x25"), std::string::npos);
}

TEST_F(ConsolePty, ResizeDrawsEverythingAgain) {
  Open();
  PutText(0, 0, "before the resize", 0x07);
  ConsoleRefresh(true);
  ASSERT_TRUE(SyncUntil([&] { return RowText(0) == "before the resize"; }));
  Resize(20, 70);
  raise(SIGWINCH);  // the kernel sends it only to the terminal's own session
  EXPECT_FALSE(BiosKeyWaiting()) << "a resize is not a key";
  ASSERT_TRUE(SyncUntil([&] { return RowText(19, 70).find("70x20") != std::string::npos; })) << RowText(19, 70);
  EXPECT_EQ(RowText(0, 70), "before the resize");
  Resize(25, 80);
  raise(SIGWINCH);
  BiosKeyWaiting();
  ASSERT_TRUE(SyncUntil([&] { return RowText(19).empty(); })) << "the note goes once the screen fits";
}

TEST_F(ConsolePty, CallerLineOnThisTerminalMakesItHeadless) {
  Open();
  int otherMaster = -1, otherSlave = -1;
  ASSERT_EQ(openpty(&otherMaster, &otherSlave, nullptr, nullptr, nullptr), 0);
  ConsoleNoteLineDescriptor(otherSlave);
  EXPECT_FALSE(ConsoleIsHeadless()) << "a line on another terminal leaves the console alone";
  close(otherMaster);
  close(otherSlave);

  ConsoleNoteLineDescriptor(slave_);
  EXPECT_TRUE(ConsoleIsHeadless());
  EXPECT_TRUE(SlaveModes().c_lflag & ICANON) << "curses has ended";
  PutText(0, 0, "final text", 0x07);
  testing::internal::CaptureStderr();
  ConsoleStop();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "final text\n");
}

class ConsoleHeadless : public ConsolePty {
 protected:
  void TearDown() override {
    unsetenv("DOOR_CONSOLE");
    unsetenv("FOSSIL_COM1");
    ConsolePty::TearDown();
  }
  void ExpectHeadlessStart() {
    EXPECT_FALSE(ConsoleStartOn(slave_, slave_, TermName));
    EXPECT_TRUE(ConsoleIsHeadless());
    EXPECT_TRUE(SlaveModes().c_lflag & ICANON) << "the terminal is left alone";
    PutText(0, 1, "second row", 0x07);
    testing::internal::CaptureStderr();
    ConsoleStop();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "\nsecond row\n");
  }
};

TEST_F(ConsoleHeadless, WhenTheEnvironmentAsks) {
  Open(25, 80, false);
  setenv("DOOR_CONSOLE", "headless", 1);
  ExpectHeadlessStart();
}

TEST_F(ConsoleHeadless, WhenTheLineSettingNamesThisTerminal) {
  Open(25, 80, false);
  setenv("FOSSIL_COM1", ("fd:" + std::to_string(slave_)).c_str(), 1);
  ExpectHeadlessStart();
}

TEST_F(ConsoleHeadless, WhenTheLineSettingIsThisTerminalsDevice) {
  Open(25, 80, false);
  setenv("FOSSIL_COM1", (std::string(ttyname(slave_)) + ",telnet").c_str(), 1);
  ExpectHeadlessStart();
}

TEST_F(ConsoleHeadless, WhenTheNotedLineIsThisTerminalBeforeTheStart) {
  Open(25, 80, false);
  ConsoleNoteLineDescriptor(slave_);
  ExpectHeadlessStart();
  ConsoleNoteLineDescriptor(-1);
}

TEST_F(ConsoleHeadless, WithoutATerminal) {
  Open(25, 80, false);
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  EXPECT_FALSE(ConsoleStartOn(fds[0], fds[1], TermName));
  EXPECT_TRUE(ConsoleIsHeadless());
  ConsoleStop();
  close(fds[0]);
  close(fds[1]);
}

TEST_F(ConsoleHeadless, WhenCursesDoesNotKnowTheTerminal) {
  Open(25, 80, false);
  EXPECT_FALSE(ConsoleStartOn(slave_, slave_, "no-such-terminal-type"));
  EXPECT_TRUE(ConsoleIsHeadless());
  EXPECT_TRUE(SlaveModes().c_lflag & ICANON);
}

}  // namespace
