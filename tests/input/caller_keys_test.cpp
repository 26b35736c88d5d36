// The caller's bytes as they reach the remote key buffer. These go through
// the FOSSIL layer to the fake line.
#include "input/key_fixture.h"
#include "input/ticking_clock.h"
#include "serial/fossil.h"

namespace {

// The tests type raw bytes on a fake line, poll with KeyReady or empty everything with DrainKeys,
// and compare the keys that come out and the bytes left behind on the line. The tables cover
// single keys, whole sequences, sequences cut in two and sequences cut off by a lost carrier; the
// single tests after them cover read limits, timing and the full buffer. Where something must
// happen in the middle of a poll, a TickingClock takes the place of the fixture's clock and its
// OnRead hook changes the line while the door waits.
struct CallerCase {
  const char* Name;
  std::string Typed;
  std::string Buffered;
};

const CallerCase CallerCases[] = {
    {"EscBracketA_Up", "\x1b[A", Ext(72)},
    {"EscBracketB_Down", "\x1b[B", Ext(80)},
    {"EscBracketC_Right", "\x1b[C", Ext(77)},
    {"EscBracketD_Left", "\x1b[D", Ext(75)},
    {"EscBracketH_Home", "\x1b[H", Ext(71)},
    {"EscBracketK_End", "\x1b[K", Ext(79)},
    {"CtrlA_CtrlLeft", "\x01", Ext(115)},
    {"CtrlC_PgDn", "\x03", Ext(81)},
    {"CtrlF_CtrlRight", "\x06", Ext(116)},
    {"CtrlG_Del", "\x07", Ext(83)},
    {"CtrlR_PgUp", "\x12", Ext(73)},
    {"CtrlV_Ins", "\x16", Ext(82)},
    {"DEL_Backspace", "\x7f", "\b"},
    {"CtrlH_Backspace", "\b", "\b"},
    {"NulAndScan", Ext(59), Ext(59)},
    {"NulAndNul", Ext(0), Ext(0)},
    {"Letter", "a", "a"},
    {"Enter", "\r", "\r"},
    {"HighByte", "\x9a", "\x9a"},
};

// Failure messages then show the row's name in place of raw control bytes.
void PrintTo(const CallerCase& c, std::ostream* os) { *os << c.Name; }

// KeyTest is already a test fixture, so only the parameter interface is added; TestWithParam would
// bring in a second Test base.
class CallerKeyTable : public KeyTest, public ::testing::WithParamInterface<CallerCase> {};

TEST_P(CallerKeyTable, OneKeyPerPollDecoded) {
  Remote();
  line.Type(GetParam().Typed);
  // A single poll has to take all the bytes of the key: ESC [ A leaves the line empty and Ext(72)
  // in the buffer.
  EXPECT_TRUE(KeyReady());
  EXPECT_EQ(Keys.RemoteBuffer, GetParam().Buffered);
  EXPECT_TRUE(line.Typed.empty());
  EXPECT_EQ(DrainKeys(), GetParam().Buffered);
}

INSTANTIATE_TEST_SUITE_P(Bytes, CallerKeyTable, ::testing::ValuesIn(CallerCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// Whole sequences of today's terminals, all waiting at once, and the keys
// the door gets for them; a sequence it has no key for leaves nothing.
const CallerCase SequenceCases[] = {
    {"Vt220Home1", "\x1b[1~", Ext(71)},
    {"Vt220Home7", "\x1b[7~", Ext(71)},
    {"Ss3Home", "\x1bOH", Ext(71)},
    {"Vt220End4", "\x1b[4~", Ext(79)},
    {"Vt220End8", "\x1b[8~", Ext(79)},
    {"XtermEnd", "\x1b[F", Ext(79)},
    {"Ss3End", "\x1bOF", Ext(79)},
    {"Vt220Insert", "\x1b[2~", Ext(82)},
    {"Vt220Delete", "\x1b[3~", Ext(83)},
    {"Vt220PgUp", "\x1b[5~", Ext(73)},
    {"Vt220PgDn", "\x1b[6~", Ext(81)},
    {"Ss3Up", "\x1bOA", Ext(72)},
    {"Ss3Down", "\x1bOB", Ext(80)},
    {"Ss3Right", "\x1bOC", Ext(77)},
    {"Ss3Left", "\x1bOD", Ext(75)},
    {"ShowCursorDropped", "\x1b[?25h", ""},
    {"CtrlRightModifiedDropped", "\x1b[1;5C", ""},
    {"PasteStartDropped", "\x1b[200~", ""},
    {"BackTabDropped", "\x1b[Z", ""},
    {"F5Dropped", "\x1b[15~", ""},
    {"Ss3F1Dropped", "\x1bOP", ""},
    {"IntermediateDropped", "\x1b[1 q", ""},
    {"PasteBracketsAroundText", "\x1b[200~yes\x1b[201~", "yes"},
    {"TextAfterUnknown", "\x1b[?1049lno", "no"},
    {"EditingAnAnswer", "pairs\x1b[D\x1b[D\x1b[3~\x1b[1~r\x1b[4~\x7f", "pairs" + Ext(75) + Ext(75) + Ext(83) + Ext(71) + "r" + Ext(79) + "\b"},
    {"KnownBodyWithOtherFinal", "\x1b[3A", ""},
    {"Ss3WithCsiBody", "\x1bO1~", ""},
    {"CarriageReturnEndsSequence", "\x1b[12\r", "\r"},
    {"DelEndsSequence", "\x1b[?\x7f", "\b"},
    {"EscBeginsAnotherSequence", "\x1b[12\x1b[A", Ext(72)},
    {"EscBeginsAnotherAfterSs3", "\x1bO\x1bOB", Ext(80)},
    {"AltXAfterBrokenSequence", "\x1b[\x1bx", ""},
};

class CallerSequenceTable : public KeyTest, public ::testing::WithParamInterface<CallerCase> {};

// Each session starts with nothing known of the caller's terminal.
TEST_P(CallerSequenceTable, KeysDecoded) {
  Remote();
  line.Type(GetParam().Typed);
  EXPECT_EQ(DrainKeys(), GetParam().Buffered);
  EXPECT_TRUE(line.Typed.empty());
  EXPECT_FALSE(CharReady());
}

INSTANTIATE_TEST_SUITE_P(Sequences, CallerSequenceTable, ::testing::ValuesIn(SequenceCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// ESC and a character within the escape time-out is the Alt key held with
// it, as xterm, PuTTY and tmux send it: it types nothing. ESC before
// anything else is the Esc key, and what follows it is a key of its own.
const CallerCase AltCases[] = {
    {"AltLetter", "\x1bx", ""},
    {"AltCapital", "\x1bX", ""},
    {"AltDigit", "\x1b" "1", ""},
    {"AltSpace", "\x1b ", ""},
    {"AltHighByte", "\x1b\x81", ""},
    {"AltLetterInsideAnAnswer", "Chris\x1bxtensen", "Christensen"},
    {"EscEscIsTwoEscKeys", "\x1b\x1b", "\x1b\x1b"},
    {"EscThenASequence", "\x1b\x1b[A", "\x1b" + Ext(72)},
    {"EscThenAltLetter", "\x1b\x1bx", "\x1b"},
    {"EscThenEnter", "\x1b\r", "\x1b\r"},
    {"EscThenBackspace", "\x1b\x7f", "\x1b\b"},
    {"EscThenControlKey", "\x1b\x07", "\x1b" + Ext(83)},
};

INSTANTIATE_TEST_SUITE_P(Alt, CallerSequenceTable, ::testing::ValuesIn(AltCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// Code page 437 BBS terminals (SyncTERM, NetRunner, qodem) send Ctrl-H for
// Backspace and DEL for Delete; xterm-family terminals send DEL for
// Backspace. What else a caller's terminal sends tells which DEL it means:
// Ctrl-H or an ANSI-BBS editing key (End ESC [K, Insert ESC [@, PgUp ESC [V,
// PgDn ESC [U) a BBS terminal, a VT220 editing key (ESC [1~ to ESC [8~) an
// xterm; an editing key outweighs Ctrl-H, and of two the later counts.
// Before any sign DEL is Backspace, as most telnet clients send it.
const CallerCase FamilyCases[] = {
    {"DelBeforeAnySignIsBackspace", "\x7f", "\b"},
    {"CtrlHMakesDelTheDeleteKey", "\b\x7f", "\b" + Ext(83)},
    {"BbsEndMakesDelTheDeleteKey", "\x1b[K\x7f", Ext(79) + Ext(83)},
    {"BbsInsert", "\x1b[@", Ext(82)},
    {"BbsInsertMakesDelTheDeleteKey", "\x1b[@\x7f", Ext(82) + Ext(83)},
    {"BbsPageKeys", "\x1b[V\x1b[U\x7f", Ext(73) + Ext(81) + Ext(83)},
    {"Vt220DeleteKeepsDelBackspace", "\x1b[3~\x7f", Ext(83) + "\b"},
    {"Vt220KeyOutweighsCtrlH", "\x1b[3~\b\x7f", Ext(83) + "\b\b"},
    {"Vt220KeyAfterCtrlH", "\b\x1b[2~\x7f", "\b" + Ext(82) + "\b"},
    {"LaterEditingKeyCountsXterm", "\x1b[K\x1b[4~\x7f", Ext(79) + Ext(79) + "\b"},
    {"LaterEditingKeyCountsBbs", "\x1b[1~\x1b[K\x7f", Ext(71) + Ext(79) + Ext(83)},
    {"HomeOfBothTellsNothing", "\x1b[H\x7f", Ext(71) + "\b"},
    {"Ss3EndTellsNothing", "\x1bOF\x7f", Ext(79) + "\b"},
    {"FunctionKeyTellsNothing", "\x1b[17~\x7f", "\b"},
    {"DelEndingASequence", "\b\x1b[?\x7f", "\b" + Ext(83)},
    {"DelAfterEsc", "\b\x1b\x7f", "\b\x1b" + Ext(83)},
    {"QodemEditsAnAnswer", "pairsx\b\x1b[H\x7f\x1b[K", "pairsx\b" + Ext(71) + Ext(83) + Ext(79)},
    {"XtermEditsAnAnswer", "pairsx\x1b[1~\x1b[3~\x1b[4~\x7f", "pairsx" + Ext(71) + Ext(83) + Ext(79) + "\b"},
};

INSTANTIATE_TEST_SUITE_P(Family, CallerSequenceTable, ::testing::ValuesIn(FamilyCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// A sequence whose rest arrives well after its start, as a slow line or a
// telnet packet boundary splits it.
struct SplitCase {
  const char* Name;
  // First is on the line before the poll begins; Later is typed while the door is already waiting
  // for the rest.
  std::string First;
  std::string Later;
  std::string Buffered;
};

// The two parts must decode as if they had come together: ESC [ 3 and then ~ give Delete, Ext(83),
// and no stray "3" or "~" as text.
const SplitCase SplitCases[] = {
    {"AfterBracket", "\x1b[", "3~", Ext(83)},
    {"InParameters", "\x1b[3", "~", Ext(83)},
    {"AfterSs3", "\x1bO", "F", Ext(79)},
    {"UnknownInParameters", "\x1b[?2", "5h", ""},
    {"PasteStart", "\x1b[20", "0~", ""},
    {"Modified", "\x1b[1;", "5C", ""},
};

void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.Name; }

class CallerSplitTable : public KeyTest, public ::testing::WithParamInterface<SplitCase> {};

TEST_P(CallerSplitTable, RestArrivingLateCompletesTheSequence) {
  Remote();
  TickingClock ticking(clock, 10);
  InstallClock(&ticking);
  line.Type(GetParam().First);
  ticking.OnRead = [&] {
    // Equality types the rest exactly once; a "greater than" would type it again at each later
    // read.
    if (ticking.Reads == 30) line.Type(GetParam().Later);
  };
  const std::string got = DrainKeys();
  // The fixture's clock goes back in before the local one dies, as the installed pointer would
  // otherwise outlive it.
  InstallClock(&clock);
  EXPECT_EQ(got, GetParam().Buffered);
  EXPECT_TRUE(line.Typed.empty());
}

INSTANTIATE_TEST_SUITE_P(Split, CallerSplitTable, ::testing::ValuesIn(SplitCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// However far into a sequence the caller's line drops, the door ends there.
class CallerCarrierTable : public KeyTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(CallerCarrierTable, CarrierLostInsideASequenceEndsTheDoor) {
  Remote();
  TickingClock ticking(clock, 10);
  InstallClock(&ticking);
  line.Type(GetParam());
  ticking.OnRead = [&] {
    // Holds from the 51st read on, so the door is already waiting inside the sequence when the
    // carrier goes.
    if (ticking.Reads > 50) line.Carrier = false;
  };
  EXPECT_EQ(HaltCodeOf([] { KeyReady(); }), 0);
  InstallClock(&clock);
  // The broken-off start of the sequence must not turn up as keys.
  EXPECT_TRUE(Keys.RemoteBuffer.empty());
}

// The prefixes stop in a number, in a private parameter, in a second parameter and right after ESC
// O.
INSTANTIATE_TEST_SUITE_P(Prefixes, CallerCarrierTable, ::testing::Values("\x1b[1", "\x1b[?25", "\x1b[1;5", "\x1bO"));

class CallerKeys : public KeyTest {};

// A flood of parameter bytes: one poll reads a bounded part of it and
// returns, and what it read gives no key.
TEST_F(CallerKeys, EndlessParametersAreReadOnlyInABoundedPart) {
  Remote();
  const std::string flood = "\x1b[" + std::string(1000, '1');
  line.Type(flood);
  KeyReady();
  EXPECT_TRUE(Keys.RemoteBuffer.empty());
  // Of the 1002 bytes more than 938 must remain, so one poll may take at most 63.
  EXPECT_GT(line.Typed.size(), flood.size() - 64);
}

// Bytes that break into sequences, over and over, are read in bounded parts too.
TEST_F(CallerKeys, EndlessBrokenSequencesAreReadOnlyInABoundedPart) {
  Remote();
  std::string flood;
  // Each ESC ends the sequence before it and begins another, so a limit counted afresh for each
  // sequence would never stop the poll. The bound has to hold across all of them.
  for (int i = 0; i < 300; ++i) flood += "\x1b[1";
  line.Type(flood);
  KeyReady();
  EXPECT_TRUE(Keys.RemoteBuffer.empty());
  EXPECT_GT(line.Typed.size(), flood.size() - 64);
}

TEST_F(CallerKeys, LoneEscArrivesAfterAboutAHundredMs) {
  Remote();
  line.Type("\x1b");
  // A lone ESC is held back for a while, as it may be the start of a sequence. The wait is
  // measured on the test's clock, and 90 to 110 ms pass.
  const int64_t before = clock.MonotonicMs();
  EXPECT_TRUE(KeyReady());
  EXPECT_EQ(Keys.RemoteBuffer, "\x1b");
  EXPECT_NEAR(clock.MonotonicMs() - before, 100, 10);
}

// A letter after the escape time-out is typed: the caller pressed Esc and
// then the key.
TEST_F(CallerKeys, LetterAfterTheEscTimeOutIsTyped) {
  Remote();
  line.Type("\x1b");
  EXPECT_TRUE(KeyReady());
  line.Type("x");
  EXPECT_EQ(DrainKeys(), "\x1bx");
}

TEST_F(CallerKeys, LoneNulIsDroppedAtOnce) {
  Remote();
  // Built by count, since the literal "\0" would give an empty string.
  line.Type(std::string(1, '\0'));
  const int64_t before = clock.MonotonicMs();
  EXPECT_FALSE(KeyReady());
  EXPECT_TRUE(Keys.RemoteBuffer.empty());
  EXPECT_TRUE(line.Typed.empty());
  EXPECT_EQ(clock.MonotonicMs(), before);  // the 255 tests have no pause
}

TEST_F(CallerKeys, OneKeyIsTakenPerPoll) {
  Remote();
  line.Type("ab\x1b[Bc");
  KeyReady();
  EXPECT_EQ(Keys.RemoteBuffer, "a");
  // The second poll takes "b" and the third the whole of ESC [ B as one key, which leaves "c" on
  // the line for DrainKeys.
  KeyReady();
  KeyReady();
  EXPECT_EQ(Keys.RemoteBuffer, "ab" + Ext(80));
  EXPECT_EQ(DrainKeys(), "ab" + Ext(80) + "c");
}

TEST_F(CallerKeys, CursorKeysOfTheCallerNeverStartSysopCommands) {
  // Static, so that the handler below can count without capturing anything.
  static int timeUps;
  // A static keeps its value when the test is repeated in one process.
  timeUps = 0;
  Remote();
  // Handlers are indexed by scan code; 72 is Up, the same code the caller's ESC [ A decodes to.
  Keys.SysopKeys[72] = {[](uint8_t) { ++timeUps; }};
  line.Type("\x1b[A");
  EXPECT_EQ(DrainKeys(), Ext(72));
  BiosPushKey(0, 72);  // the sysop's own Up arrow adds the minute
  // The sysop's key is used up by its handler and never reaches the door as input.
  EXPECT_EQ(DrainKeys(), "");
  EXPECT_EQ(timeUps, 1);
}

TEST_F(CallerKeys, LocalModeNeverReadsTheLine) {
  Local();
  line.Type("a");
  EXPECT_FALSE(KeyReady());
  // The byte is still waiting, so it was not read and thrown away either.
  EXPECT_EQ(line.Typed.size(), 1u);
}

TEST_F(CallerKeys, FullRemoteBufferLeavesBytesOnTheLine) {
  Remote();
  // With the buffer at its limit the poll must leave "y" on the line, not drop it. Taking one key
  // with GetKey makes room, and the next poll fetches it.
  Keys.RemoteBuffer = std::string(KeyBufferLimit, 'x');
  line.Type("y");
  KeyReady();
  EXPECT_EQ(Keys.RemoteBuffer.size(), KeyBufferLimit);
  EXPECT_EQ(line.Typed.size(), 1u);
  GetKey();
  KeyReady();
  EXPECT_EQ(Keys.RemoteBuffer.back(), 'y');
}

// The third byte of ESC "[" is awaited without limit, but the time check
// keeps running, so a dropped carrier still ends the door there.
TEST_F(CallerKeys, CarrierLostWhileAwaitingTheThirdByteEndsTheDoor) {
  Remote();
  TickingClock ticking(clock, 10);
  InstallClock(&ticking);
  line.Type("\x1b[");
  ticking.OnRead = [&] {
    if (ticking.Reads > 50) line.Carrier = false;
  };
  EXPECT_EQ(HaltCodeOf([] { KeyReady(); }), 0);
  InstallClock(&clock);
  EXPECT_TRUE(Keys.RemoteBuffer.empty());
}

TEST_F(CallerKeys, ThirdByteArrivingLateStillCompletesTheCursorKey) {
  Remote();
  TickingClock ticking(clock, 10);
  InstallClock(&ticking);
  line.Type("\x1b[");
  ticking.OnRead = [&] {
    if (ticking.Reads == 30) line.Type("D");
  };
  // The wait happens inside this one call, which returns true only once "D" has come and completed
  // Left, Ext(75).
  EXPECT_TRUE(KeyReady());
  InstallClock(&clock);
  EXPECT_EQ(Keys.RemoteBuffer, Ext(75));
}

}  // namespace
