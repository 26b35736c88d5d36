/*
 * Checks how a text file is found, paged and shown to the caller, and what its display returns.
 * The search tests put files in a language, program, current and text directory and see which one
 * OpenDisplayFile picks for a terminal. The display tests run DisplayFile in a local session: a
 * key script watches the captured output and answers once the text it waits for has appeared, so
 * keys and output advance together without timing. The last group feeds CountPage directly, the
 * line and column arithmetic that explains the page lengths the display tests expect.
 */
#include "texts/display_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "input/keys.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/screen.h"
#include "session/host_config.h"
#include "session/session.h"
#include "support/kit_fixture.h"
#include "texts/display_paging.h"
#include "texts/display_search.h"
#include "texts/language.h"
#include "texts/language_load.h"
#include "texts/text_fixtures.h"

namespace {

// A file of numbered lines "L01" to "Ln", each ended by CR LF.
std::string Lines(int n, int from = 1) {
  // The first argument is how many lines, not the last number: Lines(7, 24) gives L24 to L30. A
  // line takes 5 bytes up to L99 and 6 from L100, so Lines(60) is 300 bytes and Lines(400) is
  // 2301.
  std::string s;
  for (int i = from; i < from + n; ++i) s += "L" + std::string(i < 10 ? "0" : "") + std::to_string(i) + "\r\n";
  return s;
}

size_t LineEnds(const std::string& s) { return static_cast<size_t>(std::count(s.begin(), s.end(), '\n')); }

class DisplaySearchTest : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    for (const char* d : {"lang", "prog", "text"}) std::filesystem::create_directory(Dir() / d);
    // One directory is given without a closing slash and the next with one, so the search has to
    // join both forms to a file name correctly.
    places.LanguageDir = "lang";
    places.ProgramDir = "prog/";
    places.TextDir = "text";
  }
  // Each file holds its own name, so the one opened tells itself.
  void Files(const std::vector<std::string>& names) {
    for (const std::string& n : names) WriteFile(n, n);
  }
  std::string Opened(const std::string& name) {
    DosFile file;
    if (!OpenDisplayFile(name, places, file)) return "none";
    // The buffer must be longer than any path used in the cases, since the path is the file's
    // whole content; the resize then cuts it to the bytes actually read.
    std::string text(200, '\0');
    text.resize(static_cast<size_t>(file.Read(text.data(), text.size())));
    return text;
  }
  DisplayPlaces places;
};

// Present lists the files to create, relative to the test's directory. Opened is the path expected
// to win, or "none". The cases fill the fields by position, so their order here matters.
struct SearchCase {
  const char* Title;
  bool Ansi, Avatar, Rip;
  std::vector<std::string> Present;
  std::string Name;
  std::string Opened;
};
// GoogleTest finds this by argument lookup and names a failing case by its title instead of
// dumping the struct's bytes.
void PrintTo(const SearchCase& c, std::ostream* os) { *os << c.Title; }

class DisplaySearchOrderTest : public DisplaySearchTest, public ::testing::WithParamInterface<SearchCase> {};

TEST_P(DisplaySearchOrderTest, OpensTheVersionForTheCallersTerminal) {
  places.Ansi = GetParam().Ansi;
  places.Avatar = GetParam().Avatar;
  places.Rip = GetParam().Rip;
  Files(GetParam().Present);
  EXPECT_EQ(Opened(GetParam().Name), GetParam().Opened);
}

// Where two directories hold a fitting file, the earlier one wins: prog/X.ANS beats X.TLV, and
// X.ASC beats text/X.TLV. Within the language directory the terminal decides: an ANSI caller gets
// the TLV before the ANS, but with RIP on, the RIP is tried in the TLV's place, so TLV and ANS
// together give the ANS. An X.RIP in the current directory is passed over. A name that has a dot
// or a slash gets no extension and no directory added, so "lang/INTRO" does not find
// lang/INTRO.ANS.
INSTANTIATE_TEST_SUITE_P(
    Cases, DisplaySearchOrderTest,
    ::testing::Values(
        SearchCase{"TlvBeforeAnsForAnAnsiCaller", true, false, false, {"lang/X.TLV", "lang/X.ANS"}, "X", "lang/X.TLV"},
        SearchCase{"AscForAPlainCaller", false, false, false, {"lang/X.TLV", "lang/X.ASC"}, "X", "lang/X.ASC"},
        SearchCase{"APlainCallerLosesALanguageTlv", false, false, false, {"lang/X.TLV"}, "X", "none"},
        SearchCase{"APlainCallerGoesOnToTheOtherDirectories", false, false, false, {"lang/X.TLV", "X.ASC"}, "X", "X.ASC"},
        SearchCase{"RipBeforeTlvForARipCaller", true, false, true, {"lang/X.TLV", "lang/X.RIP"}, "X", "lang/X.RIP"},
        SearchCase{"ARipTryReplacesTheTlv", true, false, true, {"lang/X.TLV", "lang/X.ANS"}, "X", "lang/X.ANS"},
        SearchCase{"RipOnlyInTheLanguageDirectory", true, false, true, {"X.RIP", "text/X.ANS"}, "X", "text/X.ANS"},
        SearchCase{"AvtBeforeAnsForAnAvatarCaller", true, true, false, {"lang/X.ANS", "lang/X.AVT"}, "X", "lang/X.AVT"},
        SearchCase{"NoAnsForAPlainCaller", false, false, false, {"lang/X.ANS", "prog/X.ASC"}, "X", "prog/X.ASC"},
        SearchCase{"ProgramDirectoryBeforeTheCurrentOne", true, false, false, {"prog/X.ANS", "X.TLV"}, "X", "prog/X.ANS"},
        SearchCase{"CurrentDirectoryBeforeTheTextDirectory", true, false, false, {"X.ASC", "text/X.TLV"}, "X", "X.ASC"},
        SearchCase{"TheTextDirectoryLast", false, true, false, {"text/X.AVT"}, "X", "text/X.AVT"},
        SearchCase{"TheNameAloneAtTheEnd", true, false, false, {"X"}, "X", "X"},
        SearchCase{"NamesAreFoundWhateverTheirCase", true, false, false, {"lang/x.ans"}, "X", "lang/x.ans"},
        SearchCase{"ANameWithADotIsUsedUnchanged", true, false, false, {"lang/INTRO.ANS"}, "INTRO.ANS", "none"},
        SearchCase{"ANameWithADotIsOpened", true, false, false, {"INTRO.ANS", "lang/INTRO.ANS.TLV"}, "INTRO.ANS", "INTRO.ANS"},
        SearchCase{"ANameWithASlashIsUsedUnchanged", true, false, false, {"lang/INTRO.ANS"}, "lang/INTRO", "none"},
        SearchCase{"ANameWithABackslashIsOpened", true, false, false, {"lang/INTRO"}, "lang\\INTRO", "lang/INTRO"},
        SearchCase{"NothingFound", true, true, true, {}, "X", "none"}),
    [](const auto& info) { return std::string(info.param.Title); });

// The paging, hot-key and nesting tests run a local session whose output
// is captured (with the control codes expanded) and whose keys come from
// the sysop's keyboard. They need the input engineer's KeyReady, GetKey and
// FlushKeys.
class DisplayFileTest : public KitTest {
 protected:
  // The line count starts at 1 and a page is full when it reaches the screen length, so a length
  // of 24 gives the pages of 23 lines expected below.
  void SetUp() override {
    KitTest::SetUp();
    OpenSession({.local = true, .timeLeft = 60});
    SetWord(ExitImage(), Xi::ScreenLength, 24);
    CaptureOutput(true);
  }
  void TearDown() override {
    // The key script holds a pointer to this fixture, so it has to stop before the fixture is
    // taken down.
    StopKeys();
    KitTest::TearDown();
  }
  // The caller answers each prompt with the next key once it shows, and
  // the test notes how many line ends had been written by then.
  void Answer(const std::string& keys, const std::string& prompt = "Continue? [Yes/no/=]") {
    // The script runs long after Answer has returned, so the keys still to come live on the heap,
    // owned by the script.
    auto left = std::make_shared<std::string>(keys);
    PlayKeys([this, left, prompt]() -> int {
      const std::string& out = Captured.Text;
      // -1 means no key yet. The output must end with the prompt: an ignored key leaves it there,
      // so the next key follows at once, while an answered prompt is erased with backspaces and no
      // longer matches. The size test comes first because the subtraction would wrap round on
      // shorter output.
      if (left->empty() || out.size() < prompt.size() || out.compare(out.size() - prompt.size(), prompt.size(), prompt) != 0)
        return -1;
      asked.push_back(LineEnds(out));
      // Going through uint8_t keeps a key above 127 positive, so it can't be taken for the -1 of
      // no key.
      const int k = static_cast<uint8_t>((*left)[0]);
      left->erase(0, 1);
      return k;
    });
  }
  bool NothingWaiting() { return Keys.LocalBuffer.empty() && Keys.RemoteBuffer.empty() && !BiosKeyWaiting(); }
  // One entry for each key handed over, not for each prompt: a key the prompt ignores adds the
  // same number again.
  std::vector<size_t> asked;
};

TEST_F(DisplayFileTest, NoFileGivesOneAndLeavesNoDisplayRunning) {
  EXPECT_EQ(DisplayFile("NOPE", "sS", 1), DisplayResult::NotFound);
  EXPECT_EQ(Captured.Text, "");
  EXPECT_FALSE(Display.InDisplay);
  EXPECT_EQ(Display.HotKeys, "");
}

TEST_F(DisplayFileTest, WithoutPauseTheWholeFileIsShown) {
  WriteFile("LONG.ASC", Lines(60));
  EXPECT_EQ(DisplayFile("LONG", "", 0), DisplayResult::Done);
  EXPECT_EQ(Captured.Text, Lines(60));
  EXPECT_FALSE(Display.InDisplay);
}

// The file is read from the disk in large blocks and written in chunks of
// 128 bytes; a screen of any length, ending on a block's edge or not, is
// shown whole and in order.
TEST_F(DisplayFileTest, ScreensOfAnyLengthAreShownWhole) {
  for (size_t size : {size_t{1}, size_t{128}, size_t{32768}, size_t{32769}, size_t{100000}}) {
    SCOPED_TRACE(size);
    std::string text;
    for (size_t i = 0; text.size() < size; ++i) text += "line " + std::to_string(i) + "\r\n";
    // Cut to the exact size, so the file may end in the middle of a line.
    text.resize(size);
    WriteFile("BIG.ASC", text);
    // Capturing starts afresh for each size; the comparison below expects this round's text alone.
    CaptureOutput(true);
    EXPECT_EQ(DisplayFile("BIG", "", 0), DisplayResult::Done);
    EXPECT_EQ(Captured.Text, text);
  }
}

TEST_F(DisplayFileTest, EnterAtThePromptShowsTheNextPage) {
  WriteFile("LONG.ASC", Lines(60));
  // Two keys are enough: after 46 lines the remaining 14 do not fill a page, so the file ends
  // without a third prompt.
  Answer("\r\r");
  EXPECT_EQ(DisplayFile("LONG", "", 1), DisplayResult::Done);
  // 23 lines, then 23 more (the count starts again at 1).
  EXPECT_EQ(asked, (std::vector<size_t>{23, 46}));
  EXPECT_NE(Captured.Text.find("L60"), std::string::npos);
}

TEST_F(DisplayFileTest, YesIsUpperOrLowerCase) {
  WriteFile("LONG.ASC", Lines(60));
  Answer("qyY");  // q is not a prompt key and is ignored
  EXPECT_EQ(DisplayFile("LONG", "", 1), DisplayResult::Done);
  EXPECT_EQ(asked, (std::vector<size_t>{23, 23, 46}));
}

TEST_F(DisplayFileTest, ThePromptIsShownInColourSevenAndErasedAgain) {
  WriteFile("LONG.ASC", Lines(30));
  Answer("\r");
  Crt.LocalAttr = 0x1E;
  DisplayFile("LONG", "", 1);
  const std::string prompt = "Continue? [Yes/no/=]";
  std::string erase;
  // Each of the prompt's 20 characters is wiped by stepping back, writing a blank and stepping
  // back again.
  for (size_t i = 0; i < prompt.size(); ++i) erase += "\b \b";
  EXPECT_EQ(Captured.Text, Lines(23) + prompt + erase + Lines(7, 24));
  EXPECT_EQ(Crt.LocalAttr, 0x1E);  // back to the colour before the prompt
}

TEST_F(DisplayFileTest, NonStopShowsTheRestWithoutPrompts) {
  WriteFile("LONG.ASC", Lines(80));
  // Without the "=" the 80 lines would stop again at 46 and 69.
  Answer("=");
  EXPECT_EQ(DisplayFile("LONG", "", 1), DisplayResult::Done);
  EXPECT_EQ(asked, std::vector<size_t>{23});
  EXPECT_NE(Captured.Text.find("L80"), std::string::npos);
}

TEST_F(DisplayFileTest, NoEndsTheDisplayWithTwo) {
  WriteFile("LONG.ASC", Lines(80));
  Answer("n");
  EXPECT_EQ(DisplayFile("LONG", "sS", 1), DisplayResult::NoKey);
  EXPECT_EQ(LineEnds(Captured.Text), 23u);
  EXPECT_FALSE(Display.InDisplay);
  EXPECT_EQ(Display.HotKeys, "");  // later output is not watched for them
}

TEST_F(DisplayFileTest, AFormFeedStartsTheCountAtZero) {
  WriteFile("FF.ASC", Lines(10) + "\f" + Lines(40, 11));
  // Starting at 0 instead of 1 makes the page after the form feed one line longer. The 16 lines
  // left after it fill no further page.
  Answer("\r");
  DisplayFile("FF", "", 1);
  // 10 lines, then a page of 24 after the form feed.
  EXPECT_EQ(asked, std::vector<size_t>{34});
}

TEST_F(DisplayFileTest, LongLinesCountOncePerWrap) {
  WriteFile("WIDE.ASC", std::string(100, 'x') + "\r\n" + Lines(30));
  Answer("\r");
  DisplayFile("WIDE", "", 1);
  // The 100 characters wrap once, so the first line brings the count from 1 to 3. Another 21 lines
  // bring it to 24, which makes 22 line ends in all.
  EXPECT_EQ(asked, std::vector<size_t>{22});
}

TEST_F(DisplayFileTest, ShortScreensAreShownWithoutPrompts) {
  WriteFile("LONG.ASC", Lines(30));
  // With a length of 1 the starting count already fills the screen, so paging would stop before
  // the first line and never get on. Such lengths turn paging off.
  for (uint16_t length : {0, 1}) {
    SetWord(ExitImage(), Xi::ScreenLength, length);
    Captured.Text.clear();
    Answer("");
    EXPECT_EQ(DisplayFile("LONG", "", 1), DisplayResult::Done) << length;
    EXPECT_EQ(Captured.Text, Lines(30)) << length;
    EXPECT_TRUE(asked.empty()) << length;
  }
}

TEST_F(DisplayFileTest, ATwoLineScreenStopsAfterEveryLine) {
  SetWord(ExitImage(), Xi::ScreenLength, 2);
  WriteFile("SHORT.ASC", Lines(3));
  Answer("\r\r\r");
  DisplayFile("SHORT", "", 1);
  // The page is full after one line, and the prompt comes even after the last line of the file, so
  // three lines need three keys.
  EXPECT_EQ(asked, (std::vector<size_t>{1, 2, 3}));
}

struct PromptCase {
  const char* Title;
  std::string Text;  // text 68 in the language file
  std::string Keys;
  uint8_t Result;
  std::string Shown;  // what the prompt shows
};
void PrintTo(const PromptCase& c, std::ostream* os) { *os << c.Title; }

class PagePromptTest : public DisplayFileTest, public ::testing::WithParamInterface<PromptCase> {};

TEST_P(PagePromptTest, TakesItsKeysFromTheLanguageText) {
  WriteFile("test.ral", EncodeRal({{68, {0, GetParam().Text}}}));
  WriteFile("LANGUAGE.RA", LanguageTableBytes({{"Test", "test.ral", ""}}));
  // The table and the text file must exist and the language be chosen before LoadLanguage reads
  // them. 1 picks the table's only entry.
  Session.ExitInfo[Xi::Language] = 1;
  LoadLanguage();
  WriteFile("LONG.ASC", Lines(30));
  Answer(GetParam().Keys, GetParam().Shown);
  EXPECT_EQ(DisplayFile("LONG", "", 1), GetParam().Result);
  EXPECT_EQ(Captured.Text.substr(Lines(23).size(), GetParam().Shown.size()), GetParam().Shown);
}

// The text's first three characters are the yes, no and non-stop keys, and the prompt follows
// after a blank. With "JXW" the n is ignored and x, in either case, means no, giving 2. "JN=" has
// keys but no prompt, so both keys and prompt come from the built-in text.
INSTANTIATE_TEST_SUITE_P(
    Cases, PagePromptTest,
    ::testing::Values(PromptCase{"OwnKeys", "JXW Weiter? [Ja/nein/weiter]", "nx", 2, "Weiter? [Ja/nein/weiter]"},
                      PromptCase{"LowerCaseKeys", "jn= Weiter?", "n", 2, "Weiter?"},
                      PromptCase{"TooShortTakesTheBuiltInPrompt", "JN=", "n", 2, "Continue? [Yes/no/=]"},
                      PromptCase{"EmptyTakesTheBuiltInPrompt", "", "\r", 0, "Continue? [Yes/no/=]"}),
    [](const auto& info) { return std::string(info.param.Title); });

TEST_F(DisplayFileTest, AHotKeyStopsTheDisplayMidFileAndIsTheResult) {
  WriteFile("LONG.ASC", Lines(400));
  bool typed = false;
  PlayKeys([&]() -> int {
    // The key waits until 300 bytes are out, so it arrives mid-file, and it is given only once.
    // The file is 2301 bytes long, which leaves plenty that must not be shown.
    if (typed || Captured.Text.size() < 300) return -1;
    typed = true;
    return 's';
  });
  EXPECT_EQ(DisplayFile("LONG", "sS", 0), 's');
  EXPECT_GE(Captured.Text.size(), 300u);
  EXPECT_LT(Captured.Text.size(), Lines(400).size());
  EXPECT_FALSE(Display.InDisplay);
  EXPECT_EQ(Display.HotKeys, "");
}

TEST_F(DisplayFileTest, KeysTypedAheadAreDiscarded) {
  WriteFile("LONG.ASC", Lines(400));
  // x and y are no hot keys and are passed over, S ends the display, and whatever has been picked
  // up behind it must not reach the door's next question.
  std::string keys = "xySzq";
  PlayKeys([&]() -> int {
    if (keys.empty() || Captured.Text.size() < 300) return -1;
    const int k = keys[0];
    keys.erase(0, 1);
    return k;
  });
  EXPECT_EQ(DisplayFile("LONG", "sS", 0), 'S');
  keys.clear();  // what the caller has not typed yet is not type-ahead
  EXPECT_TRUE(NothingWaiting());
}

TEST_F(DisplayFileTest, WithoutHotKeysAKeyTypedDuringTheDisplayIsTheResult) {
  WriteFile("SHORT.ASC", Lines(3));
  // The key is waiting before the display begins. With no hot keys it does not cut the file short:
  // all three lines are shown, then the key is taken and returned.
  BiosPushKey('k');
  EXPECT_EQ(DisplayFile("SHORT", "", 0), 'k');
  EXPECT_EQ(Captured.Text, Lines(3));
  EXPECT_TRUE(NothingWaiting());
}

TEST_F(DisplayFileTest, AFileShownFromAFileIsNested) {
  // The command in the file runs from the 0Bh byte to the bar. The text behind the bar goes on
  // once the inner file has ended.
  WriteFile("OUTER.ASC", "outer\r\n\x0b!INNER|back\r\n");
  WriteFile("INNER.ASC", "inner\r\n");
  EXPECT_EQ(DisplayFile("OUTER", "sS", 0), DisplayResult::Done);
  EXPECT_EQ(Captured.Text, "outer\r\ninner\r\nback\r\n");
  EXPECT_FALSE(Display.InDisplay);
}

TEST_F(DisplayFileTest, ANestedDisplayLeavesTheHotKeysAndTheKeysAlone) {
  WriteFile("INNER.ASC", "inner\r\n");
  // Set by hand, as if an outer display were running. A waiting key would be the result of an
  // outermost display without hot keys; a nested one returns Done and leaves the q for the outer
  // display.
  Display.InDisplay = true;
  Display.HotKeys = "sS";
  Keys.LocalBuffer = "q";
  EXPECT_EQ(DisplayFile("INNER", "", 0), DisplayResult::Done);
  EXPECT_EQ(Captured.Text, "inner\r\n");
  EXPECT_TRUE(Display.InDisplay);
  EXPECT_EQ(Display.HotKeys, "sS");
  EXPECT_EQ(Keys.LocalBuffer, "q");
}

TEST_F(DisplayFileTest, ANestedFileInheritsThePause) {
  WriteFile("OUTER.ASC", "outer\r\n\x0b!INNER|");
  WriteFile("INNER.ASC", Lines(30));
  Answer("\r");
  DisplayFile("OUTER", "", 1);
  EXPECT_EQ(asked, std::vector<size_t>{24});  // the inner file counts its own lines
}

TEST_F(DisplayFileTest, NonStopGoesOnIntoNestedFiles) {
  WriteFile("OUTER.ASC", Lines(30) + "\x0b!INNER|");
  WriteFile("INNER.ASC", Lines(30));
  Answer("=");
  DisplayFile("OUTER", "", 1);
  EXPECT_EQ(asked, std::vector<size_t>{23});
  EXPECT_EQ(LineEnds(Captured.Text), 60u);
}

// Counted is how many bytes of Chunk fit on the page and may be written now; To is the count as
// CountPage leaves it, lines first, then columns.
struct CountCase {
  const char* Title;
  PageCount From;
  std::string Chunk;
  uint16_t Length;
  size_t Counted;
  PageCount To;
};
void PrintTo(const CountCase& c, std::ostream* os) { *os << c.Title; }

class PageCountTest : public ::testing::TestWithParam<CountCase> {};

TEST_P(PageCountTest, CountsLinesAndColumns) {
  PageCount count = GetParam().From;
  EXPECT_EQ(CountPage(count, GetParam().Chunk, GetParam().Length), GetParam().Counted);
  EXPECT_EQ(count.Lines, GetParam().To.Lines);
  EXPECT_EQ(count.Columns, GetParam().To.Columns);
}

// In StopsAtTheScreenLength two line feeds bring the count from 1 to 3, so 4 bytes are taken and
// "c\n" waits for the next page. The column ends at 3, because a line feed alone does not go back
// to column 1; only the carriage return does. A form feed sets both to 0, and backspaces stop at
// column 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, PageCountTest,
    ::testing::Values(CountCase{"CrLf", {1, 1}, "abc\r\n", 24, 5, {2, 1}},
                      CountCase{"StopsAtTheScreenLength", {1, 1}, "a\nb\nc\n", 3, 4, {3, 3}},
                      CountCase{"NothingWhenAlreadyFull", {24, 1}, "abc", 24, 0, {24, 1}},
                      CountCase{"FormFeed", {10, 5}, "\f", 24, 1, {0, 0}},
                      CountCase{"BellCountsNothing", {1, 5}, "\a", 24, 1, {1, 5}},
                      CountCase{"BackspaceStopsAtColumnOne", {1, 2}, "\b\b\b", 24, 3, {1, 1}},
                      CountCase{"ColumnEightyWraps", {1, 80}, "xy", 24, 2, {2, 1}},
                      CountCase{"CarriageReturn", {3, 40}, "\r", 24, 1, {3, 1}}),
    [](const auto& info) { return std::string(info.param.Title); });

}  // namespace
