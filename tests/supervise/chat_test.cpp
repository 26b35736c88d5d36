// The sysop's chat: Alt-C breaks in once the door turns the chat on, both
// sides type in their own colours, and Alt-C or Esc gives the door its
// screen back. A door that leaves it off keeps Alt-C as an ordinary key.
#include <deque>
#include <functional>

#include "blocks/blocks_fixture.h"
#include "blocks/sysop_chat.h"
#include "input/input_calls.h"
#include "session/exit_info_fields.h"
#include "supervise/status_line.h"
#include "supervise/sysop_commands.h"
#include "support/scoped_call.h"

namespace {

// The key's scan code. It is pushed with a zero character, which is how a PC BIOS reports a key
// that has no character of its own.
constexpr uint8_t AltC = 46;

// What one side types once everything typed before it has been taken, and
// what the test does first (looks at the screens, moves the clock).
struct Turn {
  // One '|' opens the chat and a later one closes it, so "|Hi" breaks in and then types two
  // characters.
  std::string Sysop;  // characters; '|' stands for Alt-C
  std::string Caller;
  // Runs before this turn's keys are queued. In a closing turn it therefore sees the chat still on
  // both screens.
  std::function<void()> Before;
};

// Plays both sides of a chat against the kit. The chat runs inside a key poll and does not return
// until it ends, so a test cannot type between its lines. Instead Play hooks the time check made
// during polling, and that hook feeds in the next Turn whenever all earlier keys are taken.
class ChatTest : public BlocksTest {
 protected:
  void SetUp() override {
    BlocksTest::SetUp();
    current_ = this;
  }
  void TearDown() override {
    current_ = nullptr;
    BlocksTest::TearDown();
  }

  // The door's screen before the chat: text in two colours, the cursor
  // after it.
  void DoorScreen() {
    DoorGotoXY(1, 3);
    DoorTextColor(10);
    Write("The quiz question");
    DoorGotoXY(5, 20);
    DoorTextColor(7);
    Write("Your answer: ");
  }

  // Plays the turns: the first is typed now and each later one once the
  // keys before it are all taken; the sysop's Alt-C starts the chat inside
  // a key poll, as at the console.
  void Play(std::deque<Turn> turns) {
    // The list must hold at least one turn, because NextTurn takes the front without looking.
    turns_ = std::move(turns);
    // The hook is a plain function pointer, so the lambda can capture nothing and finds the test
    // through current_. It still calls the real CheckTime first, which keeps the carrier and time
    // checks working during the chat.
    ScopedCall check(InputCalls.CheckTime, +[] {
      CheckTime();
      current_->NextTurnWhenIdle();
    });
    NextTurn();
    // Goes on until every turn is typed and both the console's and the line's keys are taken. Keys
    // that come through to the door here are read and dropped.
    while (!turns_.empty() || BiosKeyWaiting() || !line.Typed.empty()) {
      if (KeyReady()) GetKey();
    }
  }

  // Screen rows count from 1 and the vector from 0, so element 1 is row 2, the first row below the
  // chat's opening line.
  std::vector<std::string> CallerRows() {
    std::vector<std::string> rows;
    CallerScreen& caller = Caller();
    for (int row = 1; row <= CrtWindowHeight(); ++row) rows.push_back(caller.Row(row));
    return rows;
  }
  static std::vector<std::string> LocalRows() {
    std::vector<std::string> rows;
    for (int row = 1; row <= CrtWindowHeight(); ++row) rows.push_back(ScreenRowText(row));
    return rows;
  }
  // The split chat's line between the halves: the sysop's half above it
  // from row 2, the caller's below it.
  static int Divider() { return CrtWindowHeight() / 2 + 1; }
  // Tests count columns and rows from 1 as the door does, while ScreenCell counts from 0.
  static uint8_t LocalAttr(int x, int y) { return ScreenCell(x - 1, y - 1).Attr; }

 private:
  void NextTurnWhenIdle() {
    // Keys can wait in four places: the console, the line, and the kit's local and remote buffers.
    // Typing the next turn while any of them holds a key could mix the two sides' text and break
    // the order the tests rely on.
    if (turns_.empty() || BiosKeyWaiting() || !line.Typed.empty() || !Keys.LocalBuffer.empty() ||
        !Keys.RemoteBuffer.empty())
      return;
    NextTurn();
  }
  void NextTurn() {
    // A copy, since the entry is gone after pop_front while its text and callback are still
    // needed.
    const Turn turn = turns_.front();
    turns_.pop_front();
    if (turn.Before) turn.Before();
    for (const char c : turn.Sysop) {
      if (c == '|') {
        BiosPushKey(0, AltC);
      } else {
        BiosPushKey(static_cast<uint8_t>(c));
      }
    }
    // Both sides' text of one turn waits at the same time. A test that needs one side to speak
    // first gives each side a turn of its own.
    line.Type(turn.Caller);
  }

  std::deque<Turn> turns_;
  static inline ChatTest* current_ = nullptr;
};

TEST_F(ChatTest, WithoutTheChatAltCIsAnOrdinaryKey) {
  Ansi();
  InstallSysopKeys();
  EXPECT_FALSE(SysopChatEnabled());
  // Drops what the setup sent, so the later look sees only what Alt-C caused.
  line.TakeSent();
  BiosPushKey(0, AltC);
  EXPECT_EQ(DrainKeys(), Ext(AltC));
  EXPECT_EQ(line.TakeSent(), "");
  // The help page names the key as it always has.
  EXPECT_EQ(StatusLine1(9), "ALT: [C]hat [E]dit [J]Dos shell [H]angup [L]ockOut [N]extOn [Q]uit to BBS");
}

TEST_F(ChatTest, TurnedOffAgainAltCReachesTheDoor) {
  Ansi();
  InstallSysopKeys();
  EnableSysopChat();
  EXPECT_TRUE(SysopChatEnabled());
  DisableSysopChat();
  EXPECT_FALSE(SysopChatEnabled());
  BiosPushKey(0, AltC);
  EXPECT_EQ(DrainKeys(), Ext(AltC));
}

TEST_F(ChatTest, LineChatShowsBothSidesInTheirColoursAndGivesTheScreenBack) {
  Ansi();
  InstallSysopKeys();
  EnableSysopChat(ChatStyle::Line, 0x0E, 0x0B);
  DoorScreen();
  const std::vector<std::string> callerBefore = CallerRows();
  // A copy of the whole local screen, so that colours are compared afterwards as well as text.
  const LocalScreen localBefore = Crt;
  std::vector<std::string> during, localDuring;
  int sysopFg = 0, callerFg = 0;
  uint8_t sysopLocal = 0, callerLocal = 0;
  // The sysop's Enter moves the chat to row 3, so the caller's reply starts there and each side's
  // colour can be read from column 1 of its own row.
  Play({{"|Hello, caller!\r", "", {}},
        {"", "Hi sysop", {}},
        {"|", "", [&] {
           during = CallerRows();
           localDuring = LocalRows();
           sysopFg = Caller().Cell(1, 2).Fg;
           callerFg = Caller().Cell(1, 3).Fg;
           sysopLocal = LocalAttr(1, 2);
           callerLocal = LocalAttr(1, 3);
         }}});
  // The vector is filled only by the last turn's callback, so this also shows that the turn was
  // played before its elements are read.
  ASSERT_EQ(during.size(), static_cast<size_t>(CrtWindowHeight()));
  EXPECT_EQ(during[0], "Sysop breaking in for a chat:");
  EXPECT_EQ(during[1], "Hello, caller!");
  EXPECT_EQ(during[2], "Hi sysop");
  EXPECT_EQ(localDuring[1], "Hello, caller!");
  EXPECT_EQ(localDuring[2], "Hi sysop");
  EXPECT_EQ(sysopFg, 14);
  EXPECT_EQ(callerFg, 11);
  EXPECT_EQ(sysopLocal, 0x0E);
  EXPECT_EQ(callerLocal, 0x0B);
  // The closing words are looked for in the sent bytes, because the restored screen no longer
  // shows them.
  EXPECT_NE(line.Sent.find("Sysop chat mode ended"), std::string::npos);
  // Both screens as they were, the cursor where the door left it.
  EXPECT_EQ(CallerRows(), callerBefore);
  EXPECT_EQ(Crt.Cells, localBefore.Cells);
  // Row 3 held the caller's chat colour, 11, a moment ago; 10 is the colour of the door's
  // question.
  EXPECT_EQ(Caller().Cell(1, 3).Fg, 10);
  // The 13 characters of "Your answer: " written from column 5 leave the cursor at column 18.
  EXPECT_EQ(CrtWhereX(), 18);
  EXPECT_EQ(CrtWhereY(), 20);
  EXPECT_EQ(Caller().CursorX(), 18);
  EXPECT_EQ(Caller().CursorY(), 20);
  EXPECT_EQ(Crt.LocalAttr, 7);
}

TEST_F(ChatTest, LineChatCarriesTheLastWordToTheNextLine) {
  Ansi();
  InstallSysopKeys();
  EnableSysopChat();
  std::string words;
  while (words.size() < 75) words += "word ";  // 75 characters
  std::vector<std::string> during;
  // The fifteen words fill 75 columns, so "carried" would end at column 82. The whole word has to
  // move down instead of being split at the edge of the row.
  Play({{"|", words + "carried on", {}}, {"|", "", [&] { during = CallerRows(); }}});
  ASSERT_EQ(during.size(), static_cast<size_t>(CrtWindowHeight()));
  // 74 characters and not 75, because the row's text comes back without the blank after the last
  // word.
  EXPECT_EQ(during[1], words.substr(0, 74));
  EXPECT_EQ(during[2], "carried on");
}

TEST_F(ChatTest, ABackspaceRubsOutTheLastCharacter) {
  Ansi();
  InstallSysopKeys();
  EnableSysopChat();
  std::vector<std::string> during;
  // "Helo" loses its last letter to the backspace, leaving "Hel", and "lo" completes "Hello".
  Play({{"|Helo\blo", "", {}}, {"|", "", [&] { during = CallerRows(); }}});
  EXPECT_EQ(during[1], "Hello");
}

TEST_F(ChatTest, TheSysopsEscEndsTheChat) {
  Ansi();
  InstallSysopKeys();
  EnableSysopChat();
  DoorScreen();
  const std::vector<std::string> before = CallerRows();
  line.TakeSent();
  // No second '|' here: the Esc alone must end the chat, otherwise Play would not come back.
  Play({{"|Bye\x1b", "", {}}});
  EXPECT_NE(line.Sent.find("Sysop chat mode ended"), std::string::npos);
  EXPECT_EQ(CallerRows(), before);
}

TEST_F(ChatTest, SplitChatGivesEachSideItsHalf) {
  Ansi();
  InstallSysopKeys();
  EnableSysopChat(ChatStyle::Split);
  DoorScreen();
  const std::vector<std::string> callerBefore = CallerRows();
  const LocalScreen localBefore = Crt;
  std::vector<std::string> during, localDuring;
  std::string divider;
  int sysopFg = 0, callerFg = 0;
  // The sysop types " again" after the caller has written two lines. It must land right behind
  // "Sysop here" on row 2, which works only if each half keeps its own cursor.
  Play({{"|Sysop here", "", {}},
        {"", "Caller here\rsecond line", {}},
        {" again", "", {}},
        {"|", "", [&] {
           during = CallerRows();
           localDuring = LocalRows();
           divider = Caller().At(1, Divider(), 3);
           sysopFg = Caller().Cell(1, 2).Fg;
           callerFg = Caller().Cell(1, Divider() + 1).Fg;
         }}});
  ASSERT_EQ(during.size(), static_cast<size_t>(CrtWindowHeight()));
  EXPECT_EQ(during[0], "Sysop breaking in for a chat:");
  EXPECT_EQ(during[1], "Sysop here again");
  EXPECT_EQ(divider, "\u2500\u2500\u2500");
  const auto below = static_cast<size_t>(Divider());  // the caller's first row, from 0
  EXPECT_EQ(during[below], "Caller here");
  EXPECT_EQ(during[below + 1], "second line");
  EXPECT_EQ(localDuring[1], "Sysop here again");
  EXPECT_EQ(localDuring[below], "Caller here");
  EXPECT_EQ(sysopFg, 14);
  EXPECT_EQ(callerFg, 11);
  EXPECT_EQ(CallerRows(), callerBefore);
  EXPECT_EQ(Crt.Cells, localBefore.Cells);
}

TEST_F(ChatTest, AFullHalfScrollsOnlyItself) {
  Ansi();
  InstallSysopKeys();
  EnableSysopChat(ChatStyle::Split);
  // Two lines more than the sysop's half holds.
  const int half = Divider() - 2;
  std::string lines;
  // Enter goes between the lines but not after the last, which would scroll the half once more. In
  // a 24-row window the divider is row 13 and the half holds 11 rows, so 13 lines are typed and
  // "sysop 3" to "sysop 13" remain.
  for (int i = 1; i <= half + 2; ++i) lines += (i > 1 ? "\r" : "") + std::string("sysop ") + std::to_string(i);
  std::vector<std::string> during, localDuring;
  // The caller's line is written before the sysop's half overflows, so finding it unmoved shows
  // that the scrolling stopped at the divider.
  Play({{"|", "", {}},
        {"", "caller 1", {}},
        {lines, "", {}},
        {"|", "", [&] {
           during = CallerRows();
           localDuring = LocalRows();
         }}});
  ASSERT_EQ(during.size(), static_cast<size_t>(CrtWindowHeight()));
  // The half holds the last of the lines, from the third.
  for (int i = 0; i < half; ++i) EXPECT_EQ(during[static_cast<size_t>(1 + i)], "sysop " + std::to_string(i + 3));
  for (int i = 0; i < half; ++i) EXPECT_EQ(localDuring[static_cast<size_t>(1 + i)], "sysop " + std::to_string(i + 3));
  EXPECT_EQ(during[static_cast<size_t>(Divider())], "caller 1");
}

TEST_F(ChatTest, SplitChatOnAnAvatarCaller) {
  Avatar();
  InstallSysopKeys();
  EnableSysopChat(ChatStyle::Split);
  DoorScreen();
  AvatarScreen& before = AvatarCaller();
  // Row 3 lies inside the sysop's half during the chat, so getting its text back shows that the
  // door's screen was redrawn. It is copied before the chat changes the screen.
  const std::string row3 = before.Row(3);
  std::string sysopRow, callerRow;
  Play({{"|Sysop", "", {}},
        {"", "Caller", {}},
        {"|", "", [&] {
           AvatarScreen& during = AvatarCaller();
           sysopRow = during.Row(2);
           callerRow = during.Row(Divider() + 1);
         }}});
  EXPECT_EQ(sysopRow.substr(0, 5), "Sysop");
  EXPECT_EQ(callerRow.substr(0, 6), "Caller");
  EXPECT_EQ(AvatarCaller().Row(3), row3);
}

TEST_F(ChatTest, APlainCallerGetsTheLineChatBelowTheDoorsText) {
  Plain();
  InstallSysopKeys();
  // Split is asked for, but a plain caller's screen cannot be addressed by row and column. The
  // chat falls back to running lines, and no ESC may be sent.
  EnableSysopChat(ChatStyle::Split);
  line.TakeSent();
  Play({{"|Hi", "", {}}, {"", "Hello", {}}, {"|", "", {}}});
  const std::string sent = line.TakeSent();
  EXPECT_EQ(sent.find('\x1b'), std::string::npos);
  // Neither side pressed Enter, so the two texts run together on one line.
  EXPECT_NE(sent.find("\r\nSysop breaking in for a chat:\r\nHiHello"), std::string::npos) << sent;
  EXPECT_NE(sent.find("Sysop chat mode ended\r\n"), std::string::npos);
}

TEST_F(ChatTest, TheChatsMinutesAreNotCharged) {
  Ansi();
  InstallSysopKeys();
  EnableSysopChat();
  const uint16_t left = GetWord(ExitImage(), Xi::TimeLeft);
  bool frozenDuring = false;
  // Five minutes pass while the chat is still open, since the callback runs before the closing
  // Alt-C is typed.
  Play({{"|", "", {}}, {"|", "", [&] {
                             clock.Advance(5 * 60 * 1000);
                             frozenDuring = Timing.TimeFrozen;
                           }}});
  EXPECT_TRUE(frozenDuring);
  EXPECT_EQ(GetWord(ExitImage(), Xi::TimeLeft), left);
  EXPECT_FALSE(Timing.TimeFrozen);
  EXPECT_TRUE(Keys.WatchInactivity);
  // And the time runs again afterwards.
  clock.Advance(61 * 1000);
  // 61 seconds are just over one minute, so exactly one minute is charged, and none of the chat's
  // five.
  CheckTime();
  EXPECT_EQ(GetWord(ExitImage(), Xi::TimeLeft), left - 1);
}

TEST_F(ChatTest, ALostCarrierEndsTheCallDuringTheChat) {
  Ansi();
  InstallSysopKeys();
  EnableSysopChat();
  // The second turn types nothing and only drops the carrier, so the chat's own polling has to
  // notice the loss.
  const int code = HaltCodeOf([&] { Play({{"|Are you there", "", {}}, {"", "", [&] { line.Carrier = false; }}}); });
  EXPECT_EQ(code, 0);
  // The chat was left through a halt and not by its normal end, yet the frozen time and the
  // inactivity watch must be put back all the same.
  EXPECT_FALSE(Timing.TimeFrozen);
  EXPECT_TRUE(Keys.WatchInactivity);
}

TEST_F(ChatTest, ItsKeysAreTheDoorsNoMore) {
  Ansi();
  InstallSysopKeys();
  EnableSysopChat();
  Play({{"|typed in the chat", "and this", {}}, {"|", "", {}}});
  // Text from either side that was left in a buffer would show up here as an answer to the door's
  // next question.
  EXPECT_EQ(DrainKeys(), "");
}

}  // namespace
