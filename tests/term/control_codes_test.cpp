/*
 * Feeds text to ExpandChar, the reader of display codes, one byte at a time and checks what comes
 * back to be shown. A code can take several bytes, so its unfinished part stays in the shared
 * Codes state between calls, and many tests end by checking that this state is empty again. Some
 * effects do not appear in the returned text: colours are checked in Crt and on the fake line,
 * repeats and shown files in Captured. The closing tests hold ExpandsToItself to what ExpandChar
 * really does, byte by byte.
 */
#include "term/control_codes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string_view>

#include "platform/base/run_error.h"
#include "platform/pc/screen.h"
#include "serial/fossil.h"
#include "session/host_config.h"
#include "platform/base/reset_registry.h"
#include "session/session.h"
#include "support/host_lines.h"
#include "support/kit_fixture.h"
#include "term/terminal.h"
#include "texts/display_file.h"
#include "texts/language_load.h"
#include "texts/text_fixtures.h"

namespace {

// Joins the results of the single bytes. Nothing is flushed at the end, so a string that stops
// inside a code leaves its beginning in Codes for the next call to finish.
std::string Expand(const std::string& s) {
  std::string out;
  for (char c : s) out += ExpandChar(static_cast<uint8_t>(c));
  return out;
}

class ControlCodesTest : public KitTest {
 protected:
  // Both files have to be in place before LoadLanguage runs: language 1 in the caller's record
  // picks the first entry of the table, and that entry names test.ral. Each text is given as its
  // number, then its colour and wording.
  void UseLanguage(const std::map<uint16_t, RalText>& texts) {
    WriteFile("test.ral", EncodeRal(texts));
    WriteFile("LANGUAGE.RA", LanguageTableBytes({{"Testish", "test.ral", ""}}));
    Session.ExitInfo[Xi::Language] = 1;
    LoadLanguage();
  }
};

// Codes whose result is the text shown, whatever the terminal does.
struct ShownCase {
  const char* Title;
  std::string Input;
  std::string Shown;
};
// GoogleTest finds this overload by the type of its argument and prints the title in a failure,
// instead of the raw bytes of the struct.
void PrintTo(const ShownCase& c, std::ostream* os) { *os << c.Title; }

class BackquoteShownTest : public ControlCodesTest, public ::testing::WithParamInterface<ShownCase> {};

TEST_P(BackquoteShownTest, ShowsWhatIsNotACode) {
  StartRemoteSession(true, false);
  EXPECT_EQ(Expand(GetParam().Input), GetParam().Shown);
  EXPECT_TRUE(Codes.Backquote.empty());
}

// A sequence that turns out not to be a code is given back whole, including the byte that broke
// it: in the third case the x after `F1 ends the attempt and all four characters are shown. A
// well-formed code yields no text, even when a missing comma leaves it without effect.
INSTANTIATE_TEST_SUITE_P(
    Cases, BackquoteShownTest,
    ::testing::Values(ShownCase{"DoubledBackquote", "a``b", "a`b"}, ShownCase{"BackquoteQ", "`Q!", "`Q!"},
                      ShownCase{"LetterInTheNumber", "`F1x", "`F1x"}, ShownCase{"CodeLetterInTheNumber", "`F1A", "`F1A"},
                      ShownCase{"ColonFirst", "`:x", "`:x"}, ShownCase{"ControlAfterBackquote", "`\x0bW", "`\x0bW"},
                      ShownCase{"CodeThenText", "`C:Hello", "Hello"}, ShownCase{"LowerCaseLetter", "`c:Hi", "Hi"},
                      ShownCase{"TwoCodesInARow", "`H:`L:ok", "ok"}, ShownCase{"GWithoutComma", "`G5:x", "x"},
                      ShownCase{"DWithoutComma", "`D45:x", "x"}),
    [](const auto& info) { return std::string(info.param.Title); });

TEST_F(ControlCodesTest, ACodeMaySpanTwoWriteOperations) {
  StartRemoteSession(true, false);
  EXPECT_EQ(Expand("`F1"), "");
  // The buffer keeps the backquote and the letter as well as the digits, so that the whole
  // beginning can still be shown if the code breaks off.
  EXPECT_EQ(Codes.Backquote, "`F1");
  EXPECT_EQ(Expand("4:Hi"), "Hi");
  EXPECT_EQ(Crt.LocalAttr, 14);
}

TEST_F(ControlCodesTest, BackquoteCodesSwitchedOffPassUnchanged) {
  StartRemoteSession(true, false);
  Codes.BackquoteCodes = false;
  EXPECT_EQ(Expand("`F14:"), "`F14:");
  Codes.BackquoteCodes = true;
  Codes.ControlCodes = false;
  // The two switches are independent: control-K and its letter now pass through as they are, while
  // the backquote code is still taken out and only its x remains.
  EXPECT_EQ(Expand("\x0bW`F14:x"), "\x0bWx");
}

// Needs the terminal engineer's DoorTextColor and SendAttr.
TEST_F(ControlCodesTest, ForegroundCodeInEitherCase) {
  for (const char* code : {"`F14:Hi", "`f14:Hi"}) {
    // Each spelling starts from a fresh kit; otherwise the second would find colour 14 already in
    // force from the first.
    ResetKit();
    StartRemoteSession(true, false);
    line.TakeSent();
    EXPECT_EQ(Expand(code), "Hi") << code;
    EXPECT_EQ(Crt.LocalAttr, 14) << code;
    EXPECT_EQ(line.TakeSent(), "\x1b[1;33m") << code;
  }
}

// Needs the terminal engineer's DoorTextColor: F12345678 keeps ten
// characters, so the colon takes the 8 and the number is 1234567 (87h).
TEST_F(ControlCodesTest, ACodeLongerThanTheBufferLosesItsTenthCharacter) {
  StartRemoteSession(true, false);
  EXPECT_EQ(Expand("`F12345678:"), "");
  const uint8_t longCode = Crt.LocalAttr;
  // Put back to 7, so that the shorter code has to set the colour itself. 1234567 is 12D687h, and
  // its low byte is the 87h expected below.
  Crt.LocalAttr = 7;
  EXPECT_EQ(Expand("`F1234567:"), "");
  EXPECT_EQ(longCode, Crt.LocalAttr);
  EXPECT_EQ(longCode, 0x87);
}

// Unlike the F code in the next test, which still changes the local colour of a plain caller, the
// A code changes nothing on either side.
TEST_F(ControlCodesTest, AttributeCodeLeavesAPlainCallersColoursAlone) {
  StartRemoteSession(false, false);
  line.TakeSent();
  EXPECT_EQ(Expand("`A14:"), "");
  EXPECT_EQ(Crt.LocalAttr, 7);
  EXPECT_EQ(line.TakeSent(), "");
}

// Needs the terminal engineer's DoorTextColor.
TEST_F(ControlCodesTest, ForegroundCodeChangesAPlainCallersLocalColourOnly) {
  StartRemoteSession(false, false);
  line.TakeSent();
  EXPECT_EQ(Expand("`F14:"), "");
  EXPECT_EQ(Crt.LocalAttr, 14);
  EXPECT_EQ(line.TakeSent(), "");
}

TEST_F(ControlCodesTest, AttributeCodeSetsTheWholeAttributeForAnAnsiCaller) {
  StartRemoteSession(true, false);
  EXPECT_EQ(Expand("`A30:"), "");
  EXPECT_EQ(Crt.LocalAttr, 30);
  // 286 is 256 + 30, so dropping everything above the low byte gives 30 again.
  EXPECT_EQ(Expand("`A286:"), "");  // the low 8 bits
  EXPECT_EQ(Crt.LocalAttr, 30);
}

struct MoveCase {
  const char* Title;
  std::string Code;
  int X, Y;  // where the cursor ends, from column 10, row 5
};
void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.Title; }

class CursorCodeTest : public ControlCodesTest, public ::testing::WithParamInterface<MoveCase> {};

// Needs the terminal engineer's DoorGotoXY.
TEST_P(CursorCodeTest, MovesFromColumn10Row5) {
  StartRemoteSession(true, false);
  DoorGotoXY(10, 5);
  // The moves below are relative to this column, so a wrong start stops the test here instead of
  // showing up as a wrong move.
  ASSERT_EQ(CrtWhereX(), 10);
  EXPECT_EQ(Expand(GetParam().Code), "");
  EXPECT_EQ(CrtWhereX(), GetParam().X);
  EXPECT_EQ(CrtWhereY(), GetParam().Y);
}

// A sign makes a number relative and a bare number is a position. Results below 1 are raised to 1:
// from column 10, row 5, `G-15,-1: would reach column -5 and row 4, and ends at column 1, row 4.
INSTANTIATE_TEST_SUITE_P(Cases, CursorCodeTest,
                         ::testing::Values(MoveCase{"XPlus5", "`X+5:", 15, 5}, MoveCase{"XMinus20", "`X-20:", 1, 5},
                                           MoveCase{"XAbsolute", "`X30:", 30, 5}, MoveCase{"YPlus2", "`Y+2:", 10, 7},
                                           MoveCase{"YMinus9", "`Y-9:", 10, 1}, MoveCase{"GDownOne", "`G+0,+1:", 10, 6},
                                           MoveCase{"GAbsolute", "`G20,3:", 20, 3},
                                           MoveCase{"GBelowOneIsOne", "`G-15,-1:", 1, 4},
                                           MoveCase{"GWithoutCommaStays", "`G20:", 10, 5}),
                         [](const auto& info) { return std::string(info.param.Title); });

class RepeatTest : public ControlCodesTest {
 protected:
  void SetUp() override {
    ControlCodesTest::SetUp();
    CaptureOutput(false);
  }
};

TEST_F(RepeatTest, RepeatCodeWritesEachCharacterForAPlainCaller) {
  Session.AvatarMode = false;
  EXPECT_EQ(Expand("`D45,10:"), "");
  // 45 is the character code of the hyphen and 10 the count. The plain caller gets ten separate
  // writes, where the AVATAR caller in the next test gets one write of three bytes: 0x19, the
  // character and the count.
  EXPECT_EQ(Captured.Text, std::string(10, '-'));
  EXPECT_EQ(Captured.Writes, 10);
}

TEST_F(RepeatTest, RepeatCodeSendsOneAvatarRepeatForAnAvatarCaller) {
  Session.AvatarMode = true;
  EXPECT_EQ(Expand("`D45,10:"), "");
  EXPECT_EQ(Captured.Text, "\x19-\x0a");
  EXPECT_EQ(Captured.Writes, 1);
}

TEST_F(RepeatTest, RepeatCharUsesTheAvatarCodeFromThreeOn) {
  Session.AvatarMode = true;
  RepeatChar('x', 2);
  EXPECT_EQ(Captured.Text, "xx");
  RepeatChar('x', 0);
  // Still the two writes from the pair of x characters above: a count of 0 writes nothing.
  // Captured adds up over the calls, which is why the last check sees both the pair and the repeat
  // code.
  EXPECT_EQ(Captured.Writes, 2);
  RepeatChar('y', 3);
  EXPECT_EQ(Captured.Text, "xx\x19y\x03");
}

TEST_F(RepeatTest, ARepeatCodeWithoutACommaRepeatsNothing) {
  EXPECT_EQ(Expand("`D45:"), "");
  EXPECT_EQ(Captured.Writes, 0);
}

struct FactCase {
  const char* Title;
  std::function<void()> Arrange;
  std::string Code;
  std::string Shown;
};
void PrintTo(const FactCase& c, std::ostream* os) { *os << c.Title; }

class FactCodeTest : public ControlCodesTest, public ::testing::WithParamInterface<FactCase> {};

TEST_P(FactCodeTest, ExpandsToTheFact) {
  StartRemoteSession(true, false);
  // Arranged after the session has opened, so that the values of the case stand over those the
  // session brings with it, such as the line speed of 38400.
  GetParam().Arrange();
  EXPECT_EQ(Expand(GetParam().Code), GetParam().Shown);
  // Neither flag may stay set, even for a letter that is not in the table; a leftover flag would
  // swallow the next ordinary character as a code letter.
  EXPECT_FALSE(Codes.CtrlFPending);
  EXPECT_FALSE(Codes.CtrlKPending);
}

void Name(const std::string& n) { SetString(ExitImage(), Xi::UserName, 35, n); }

// The literals are split, as in "\x06" "A", where the code letter is also a hexadecimal digit:
// unsplit, the escape would take the letter in as part of its number. W is no such digit, so
// "\x06W" can stand in one piece. Upper and lower case letters name the same fact, as the W and w
// cases show.
INSTANTIATE_TEST_SUITE_P(
    Cases, FactCodeTest,
    ::testing::Values(
        FactCase{"FUserName", [] { Name("John Smith"); }, "\x06" "A", "John Smith"},
        FactCase{"FFirstWord", [] { Name("John Smith"); }, "\x06W", "John"},
        FactCase{"FFirstWordOfOneWord", [] { Name("Cher"); }, "\x06w", "Cher"},
        FactCase{"FRatio",
                 [] {
                   // The divisor is uploads plus one: 10 / (4 + 1) is 2. In the damaged record
                   // below, uploads of -1 make that divisor 0, and the code shows 0 instead of
                   // dividing.
                   SetLongint(ExitImage(), Xi::Downloads, 10);
                   SetLongint(ExitImage(), Xi::Uploads, 4);
                 },
                 "\x06?", "2"},
        FactCase{"FRatioOfADamagedRecord", [] { SetLongint(ExitImage(), Xi::Uploads, -1); }, "\x06?", "0"},
        FactCase{"FKilobyteRatio",
                 [] {
                   // These numbers tell the two divisors apart: 100 / (9 + 1) is the expected 10,
                   // while 100 / 9 would give 11.
                   SetLongint(ExitImage(), Xi::DownloadsK, 100);
                   SetLongint(ExitImage(), Xi::UploadsK, 9);
                 },
                 "\x06@", "10"},
        FactCase{"FLocation", [] { SetString(ExitImage(), Xi::Location, 25, "Leeds"); }, "\x06" "B", "Leeds"},
        FactCase{"FComment", [] { SetString(ExitImage(), Xi::Comment, 80, "nice"); }, "\x06]", "nice"},
        FactCase{"FUnknown", [] {}, "\x06" "C", "Unknown"},
        FactCase{"FProtocol", [] { SetByte(ExitImage(), Xi::DefaultProtocol, 'Z'); }, "\x06!", "Z"},
        FactCase{"FSecurity", [] { SetWord(ExitImage(), Xi::Security, 100); }, "\x06O", "100"},
        FactCase{"FMinutesUsedNegative", [] { SetInteger(ExitImage(), Xi::Elapsed, -3); }, "\x06U", "0"},
        FactCase{"FScreenLength", [] { SetWord(ExitImage(), Xi::ScreenLength, 24); }, "\x06V", "24"},
        FactCase{"FAnsiOn", [] { SetByte(ExitImage(), Xi::Attribute, 0x08); }, "\x06X", "ON "},
        FactCase{"FClearOff", [] { SetByte(ExitImage(), Xi::Attribute, 0x08); }, "\x06Z", "OFF"},
        FactCase{"FAvatarOn", [] { SetByte(ExitImage(), Xi::Attribute2, 0x02); }, "\x06" "8", "ON "},
        FactCase{"FForwardOff", [] {}, "\x06=", "OFF"},
        FactCase{"FForwardNobody", [] {}, "\x06>", "Nobody"},
        FactCase{"FForwardName", [] { SetString(ExitImage(), Xi::ForwardTo, 35, "Ann"); }, "\x06>", "Ann"},
        FactCase{"FDateFormatName", [] { SetByte(ExitImage(), Xi::DateFormat, 2); }, "\x06<", "MM-DD-YY"},
        FactCase{"FSex", [] { SetByte(ExitImage(), Xi::Sex, 2); }, "\x06'", "Female"},
        FactCase{"FLanguageName", [] { Language.Name = "Dansk"; }, "\x06\\", "Dansk"},
        FactCase{"FNotInTheTable", [] {}, "\x06~x", "x"},
        FactCase{"KNode3", [] { Session.NodeNumber = 3; }, "\x0bW", "03"},
        FactCase{"KNode12", [] { Session.NodeNumber = 12; }, "\x0bw", "12"},
        FactCase{"KTotalCalls", [] { SetLongint(ExitImage(), Xi::TotalCalls, 1234); }, "\x0b" "A", "1234"},
        FactCase{"KLastCaller", [] { SetString(ExitImage(), Xi::LastCaller, 35, "Joe"); }, "\x0b" "B", "Joe"},
        FactCase{"KMinutesLeft", [] { SetWord(ExitImage(), Xi::TimeLeft, 42); }, "\x0bO", "42"},
        FactCase{"KLineSpeed", [] {}, "\x0bR", "38400"},
        FactCase{"KFixedTexts", [] {}, "\x0bN\x0bP", "0000"},
        FactCase{"KNextEvent", [] { SetString(ExitImage(), Xi::EventStart, 5, "04:30"); }, "\x0bV", "04:30"},
        FactCase{"KClearEolGivesNothing", [] {}, "\x0b\\", ""},
        FactCase{"KNotInTheTable", [] {}, "\x0bZy", "y"},
        FactCase{"KMsgInfoMissing", [] {}, "\x0b" "C\x0bH", "00"}),
    [](const auto& info) { return std::string(info.param.Title); });

// 4 July 1996 was a Thursday.
TEST_F(ControlCodesTest, WeekdayCodesNameToday) {
  StartRemoteSession(true, false);
  clock.Set(1996, 7, 4, 12, 0);
  EXPECT_EQ(Expand("\x0bG"), "Thursday");
  EXPECT_EQ(Expand("\x0bS"), "Thu");
}

TEST_F(ControlCodesTest, ColourTextsFromTheLanguageFileTakeEffect) {
  // Text 117 replaces the ON of an enabled setting and text 251 the name of Sunday. The number
  // before each wording is its colour, which the codes below put in force along with the text.
  UseLanguage({{117, {14, "AN"}}, {251, {12, "Sonntag"}}});
  StartRemoteSession(true, false);
  SetByte(ExitImage(), Xi::Attribute, 0x08);
  EXPECT_EQ(Expand("\x06X"), "AN");
  EXPECT_EQ(Crt.LocalAttr, 14);
  clock.Set(1996, 7, 7, 12, 0);  // a Sunday
  // The short weekday is the first three letters of the language's own name for the day, not a
  // text of its own.
  EXPECT_EQ(Expand("\x0bS"), "Son");
  EXPECT_EQ(Crt.LocalAttr, 12);
}

TEST_F(ControlCodesTest, TextNumberCodeShowsALanguageText) {
  UseLanguage({{1, {0, "one"}}, {2, {14, "two"}}, {3, {0, "a`F1"}}});
  StartRemoteSession(true, false);
  // Number 258 is not among the three texts written above, yet it has a wording to show. Three
  // characters are read as the number, so what follows them is ordinary text.
  EXPECT_EQ(Expand("\x0b]258"), "Press (Enter) to continue:");
  EXPECT_EQ(Expand("\x0b]001"), "one");
  EXPECT_EQ(Expand("\x0b]002!"), "two!");
  EXPECT_EQ(Crt.LocalAttr, 14);
  EXPECT_EQ(Expand("\x0b]003x"), "a`F1x");  // a code cut short is shown as written
  EXPECT_TRUE(Codes.Backquote.empty());
  // All three characters are taken before the number is judged: 0x1 is no number and shows
  // nothing, and the z after it is plain text again.
  EXPECT_EQ(Expand("\x0b]0x1z"), "z");
  EXPECT_TRUE(Codes.TextNumber.empty());
}

// Needs the foundation engineer's HexToByte and the terminal engineer's SendAttr.
TEST_F(ControlCodesTest, ColourBufferSetsTheAttributeInHexadecimal) {
  StartRemoteSession(true, false);
  line.TakeSent();
  EXPECT_EQ(Expand("\x0b[1e"), "");
  EXPECT_EQ(Crt.LocalAttr, 0x1E);
  // High digit 1 is a blue background, ANSI 44; low digit E is bright yellow, ANSI 1 and 33.
  EXPECT_EQ(line.TakeSent(), "\x1b[1;33;44m");
  EXPECT_TRUE(Codes.Colour.empty());
}

TEST_F(ControlCodesTest, HangUpCodeDoesNothingInLocalMode) {
  StartLocalSession();
  SetFossilPort(0);  // even with a port at hand
  EXPECT_EQ(Expand("\x0bX"), "");
  EXPECT_TRUE(line.Dtr);
  // Function 06h of the FOSSIL interface sets the DTR line. The driver must not be called for it
  // at all, not even to leave the line raised.
  for (const std::string& call : line.Calls) EXPECT_NE(call.substr(0, 3), "06h");
}

// Needs the serial engineer's SetDTR.
TEST_F(ControlCodesTest, HangUpCodeLowersDtr) {
  StartRemoteSession(true, false);
  EXPECT_EQ(Expand("\x0bX"), "");
  EXPECT_FALSE(line.Dtr);
}

// Needs the serial engineer's SendChar.
TEST_F(ControlCodesTest, BellGoesToTheCallerOnly) {
  StartRemoteSession(true, false);
  line.TakeSent();
  // The local bell count is taken first, so that the last check can show that the sysop's side
  // stayed silent while the byte went out on the line.
  const uint32_t bells = Crt.Bells;
  EXPECT_EQ(Expand("\x07"), "");
  EXPECT_EQ(line.TakeSent(), "\x07");
  EXPECT_EQ(Crt.Bells, bells);
}

TEST_F(ControlCodesTest, SingleControlCharacters) {
  StartRemoteSession(true, false);
  // Control-Z is swallowed without a trace, whereas the form feed below comes back unchanged.
  EXPECT_EQ(Expand("a\x1a" "b"), "ab");
  EXPECT_EQ(Expand("\x0c"), "\x0c");
  EXPECT_EQ(Expand("\x18" "cmd|"), "cmd|");  // commands not allowed by the host
}

TEST_F(ControlCodesTest, CommandCodeCollectsUpToTheBar) {
  // Running the command hands the session over through EXITINFO.BBS.
  WriteFile("EXITINFO.BBS", std::string(Xi::Size, '\0'));
  OpenSession({.exitInfoPath = "EXITINFO.BBS", .exitInfoLoaded = true});
  SetByte(HostImage(), Cfg::ExternalCommands, 1);
  EXPECT_EQ(Expand("\x18" "echo hi"), "");
  // The introducing byte is kept at the front of the buffer, so the buffer is non-empty from the
  // first byte on and itself marks that a command is being read.
  EXPECT_EQ(Codes.Command, "\x18" "echo hi");
  EXPECT_EQ(Expand("|after"), "after");
  EXPECT_TRUE(Codes.Command.empty());
}

class HostFileCodesTest : public ControlCodesTest {
 protected:
  void SetUp() override {
    ControlCodesTest::SetUp();
    StartRemoteSession(true, false);
  }
  void MsgBase(const std::string& dir) { SetString(HostImage(), Cfg::MsgBasePath, 60, dir); }
};

TEST_F(HostFileCodesTest, RealWorldMessageBaseFiles) {
  const std::filesystem::path dir = DOOR_SOURCE_DIR "/../shared/fixtures/real-world";
  if (!std::filesystem::exists(dir / "USERS.BBS")) GTEST_SKIP() << "no real-world fixtures";
  const std::string path = std::filesystem::canonical(dir).string();
  // The configuration field holds 60 characters, so a longer path could not be stored whole and
  // the codes would look in another place.
  ASSERT_LE(path.size(), 60u);
  MsgBase(path);
  EXPECT_EQ(Expand("\x0bH"), "7");
  EXPECT_EQ(Expand("\x0b" "C"), "1");
  EXPECT_EQ(Expand("\x0b" "D"), "0");
  EXPECT_EQ(Expand("\x0b" "E"), "1");
}

TEST_F(HostFileCodesTest, AShortMsgInfoIsARunTimeError) {
  // Three bytes are too few for the record. A file that is missing altogether shows 0, as the
  // KMsgInfoMissing case has it, but one that is cut short raises an error.
  WriteFile("MSGINFO.BBS", std::string("\x01\x00\x02", 3));
  MsgBase(Dir().string());
  try {
    Expand("\x0b" "C");
    FAIL() << "no run-time error";
  } catch (const RunErrorRequest& e) {
    EXPECT_EQ(e.Code, 100);
  }
}

TEST_F(HostFileCodesTest, GroupNamesComeFromTheGroupFiles) {
  auto groups = [](std::string_view type, const std::vector<std::string>& names) {
    std::string lines;
    // Group records are numbered from 1, so the name at index 0 belongs to group 1.
    for (size_t i = 0; i < names.size(); ++i) lines += RecordLine(static_cast<int>(i + 1)) + TextLine("name", names[i]);
    return BuildHostFile(type, lines);
  };
  Session.WorkDir = Dir().string();
  Session.SystemDir = (Dir() / "sys").string();
  std::filesystem::create_directory(Dir() / "sys");
  // One file goes into the work directory and the other into the system directory, so both places
  // are searched between them.
  WriteFile("FGROUPS.RA", groups("fgroups", {"Files A", "Files B"}));
  WriteFile("sys/MGROUPS.RA", groups("mgroups", {"Mail A"}));
  SetWord(ExitImage(), Xi::FileGroup, 2);
  SetWord(ExitImage(), Xi::MsgGroup, 1);
  EXPECT_EQ(Expand("\x06#"), "Files B");
  EXPECT_EQ(Expand("\x06)"), "Mail A");
  // Group 3 lies past the two records of the file and group 0 stands for no record; both show
  // nothing rather than fail.
  SetWord(ExitImage(), Xi::FileGroup, 3);
  SetWord(ExitImage(), Xi::MsgGroup, 0);
  EXPECT_EQ(Expand("\x06#\x06)"), "");
}

class FileCodeTest : public ControlCodesTest {
 protected:
  void SetUp() override {
    ControlCodesTest::SetUp();
    CaptureOutput(true);
    WriteFile("INNER.ASC", "inner text\r\n");
  }
};

TEST_F(FileCodeTest, ShowsTheNamedFileAndEmptiesTheBuffer) {
  // The returned string holds only what follows the bar. The contents of the file go straight to
  // the output and are therefore checked in Captured.
  EXPECT_EQ(Expand("\x0b!INNER|after"), "after");
  EXPECT_EQ(Captured.Text, "inner text\r\n");
  EXPECT_TRUE(Codes.FileName.empty());
  EXPECT_FALSE(Display.InDisplay);
}

TEST_F(FileCodeTest, InsideADisplayTheFileIsNestedAndLeavesTheHotKeys) {
  // Stands for a display file already being shown. Showing the inner file must leave this flag and
  // the hot keys as they were, or the outer file would lose its keys halfway through.
  Display.InDisplay = true;
  Display.HotKeys = "sS";
  Display.Pause = 0;
  Expand("\x0b!INNER|");
  EXPECT_EQ(Captured.Text, "inner text\r\n");
  EXPECT_TRUE(Display.InDisplay);
  EXPECT_EQ(Display.HotKeys, "sS");
}

}  // namespace

namespace {

// Compares the buffers and pending flags that hold a half-read code, but not the switches
// ControlCodes and BackquoteCodes. A new buffer in ControlCodeState has to be added here too, or
// the test below will not notice a byte that fills it.
bool SameCodes(const ControlCodeState& a, const ControlCodeState& b) {
  return a.Backquote == b.Backquote && a.CtrlFPending == b.CtrlFPending && a.CtrlKPending == b.CtrlKPending &&
         a.FileName == b.FileName && a.Command == b.Command && a.Colour == b.Colour && a.TextNumber == b.TextNumber;
}

// The output device sends text that needs no expanding as it stands, so
// what it takes for such text must be exactly what ExpandChar gives back
// unchanged and without any other effect, for every byte.
TEST_F(ControlCodesTest, TextThatExpandsToItselfIsExactlyWhatExpandCharLeavesAlone) {
  StartRemoteSession();
  SetByte(HostImage(), Cfg::ExternalCommands, 1);
  for (int c = 0; c < 256; ++c) {
    SCOPED_TRACE(c);
    // Cleared for each byte, because one such as 0x06 leaves a flag pending that would change the
    // meaning of the next.
    Codes = ControlCodeState{};
    line.Type("\r");  // what control-A waits for
    const ControlCodeState before = Codes;
    const std::string sentBefore = line.Sent;
    const int64_t timeBefore = clock.MonotonicMs();
    // Asked before ExpandChar runs, since that call may change the very state the answer depends
    // on.
    const bool plain = ExpandsToItself(static_cast<uint8_t>(c));
    const std::string shown = ExpandChar(static_cast<uint8_t>(c));
    // A byte counts as untouched if it comes back alone, changes no code state, sends nothing,
    // lets no time pass and leaves the typed key waiting. The bell fails by sending a byte, the
    // backquote by starting a buffer.
    const bool untouched = shown == std::string(1, static_cast<char>(c)) && SameCodes(Codes, before) &&
                           line.Sent == sentBefore && clock.MonotonicMs() == timeBefore && line.Typed.size() == 1;
    // Equality checks both directions: claiming a byte that has an effect fails, and so does
    // refusing one that has none.
    EXPECT_EQ(plain, untouched);
    line.Typed.clear();
  }
}

TEST_F(ControlCodesTest, NothingExpandsToItselfWhileACodeIsBeingRead) {
  StartRemoteSession();
  const std::vector<std::function<void()>> reading = {
      [] { Codes.Backquote = "`"; },       [] { Codes.CtrlFPending = true; }, [] { Codes.CtrlKPending = true; },
      [] { Codes.FileName = "\x01QUIZ"; }, [] { Codes.Command = "\x18"; },    [] { Codes.Colour = "\x0b"; },
      [] { Codes.TextNumber = "\x0b" "1"; },
  };
  for (size_t i = 0; i < reading.size(); ++i) {
    SCOPED_TRACE(i);
    // Each entry sets a single field on a fresh state, so a failure points to the one buffer or
    // flag that was not consulted.
    Codes = ControlCodeState{};
    reading[i]();
    EXPECT_FALSE(ExpandsToItself('a'));
  }
  // Without control codes only the backquote codes are left to expand.
  Codes = ControlCodeState{};
  Codes.ControlCodes = false;
  EXPECT_TRUE(ExpandsToItself(0x06));
  EXPECT_FALSE(ExpandsToItself('`'));
  Codes.BackquoteCodes = false;
  EXPECT_TRUE(ExpandsToItself('`'));
}

}  // namespace
