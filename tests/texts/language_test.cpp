#include "texts/language.h"
#include "texts/language_load.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string_view>

#include "platform/base/run_error.h"
#include "platform/pc/screen.h"
#include "session/host_config.h"
#include "texts/log.h"
#include "session/session.h"
#include "support/kit_fixture.h"
#include "texts/text_fixtures.h"

namespace {

// These are compared with whole screen rows, so a changed word or blank in a message fails the
// tests.
const char* const Retry1 = "Unable to use requested .RAL file. Trying language 1.";
const char* const RetryDefault = "Unable to use language 1. Trying ENGLISH.RAL";
const char* const NoFile = "WARNING: Unable to open any .RAL file. Some text may be suppressed!";

class LanguageTest : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    OpenSession({.open = false, .workDir = Dir().string(), .systemDir = (Dir() / "system").string()});
    std::filesystem::create_directory(Dir() / "system");
  }
  void Ral(const std::string& name, const std::map<uint16_t, RalText>& texts) { WriteFile(name, EncodeRal(texts)); }
  void Table(const std::vector<LanguageRecord>& records, const std::string& name = "LANGUAGE.RA") {
    WriteFile(name, LanguageTableBytes(records));
  }
  void Load(uint8_t number) {
    Session.ExitInfo[Xi::Language] = number;
    LoadLanguage();
  }
  // The lines LoadLanguage wrote to the local screen.
  std::vector<std::string> Shown() {
    std::vector<std::string> rows;
    for (int y = 1; y <= ScreenRows && !ScreenRowText(y).empty(); ++y) rows.push_back(ScreenRowText(y));
    return rows;
  }
};

TEST_F(LanguageTest, LanguageZeroIsTakenAsLanguageOne) {
  Ral("english.ral", {{1, {0, "J Ja"}}});
  Table({{"English", "english.ral", "TEXT"}});
  Load(0);
  EXPECT_EQ(Session.ExitInfo[Xi::Language], 1);
  EXPECT_EQ(Language.Name, "English");
  EXPECT_EQ(Language.DisplayDir, "TEXT");
  EXPECT_EQ(Language.Count, 1);
  EXPECT_EQ(LangText(1), "J Ja");
  EXPECT_TRUE(Shown().empty());
  // A clock still at 0 shows that the load went through without a pause.
  EXPECT_EQ(clock.MonotonicMs(), 0);
}

// The two ways a requested language can fail: number 3 lies beyond a table of two records, while
// number 2 has its record but the file it names is missing.
struct FallbackCase {
  const char* Title;
  uint8_t Requested;
  bool SecondRalPresent;  // the .RAL file record 2 names
};
void PrintTo(const FallbackCase& c, std::ostream* os) { *os << c.Title; }

class LanguageFallbackTest : public LanguageTest, public ::testing::WithParamInterface<FallbackCase> {};

TEST_P(LanguageFallbackTest, FallsBackToLanguageOneAfterAMessageAndAPause) {
  Ral("one.ral", {{1, {0, "One"}}});
  if (GetParam().SecondRalPresent) Ral("two.ral", {{1, {0, "Two"}}});
  Table({{"First", "one.ral", "D1"}, {"Second", "two.ral", "D2"}});
  Load(GetParam().Requested);
  // The list holds one row, so this also checks that no second fallback message follows once
  // language 1 loads.
  EXPECT_EQ(Shown(), std::vector<std::string>{Retry1});
  EXPECT_EQ(clock.MonotonicMs(), 1000);
  EXPECT_EQ(Language.Name, "First");
  EXPECT_EQ(LangText(1), "One");
}

INSTANTIATE_TEST_SUITE_P(Cases, LanguageFallbackTest,
                         ::testing::Values(FallbackCase{"BeyondTheTable", 3, true},
                                           FallbackCase{"RalMissing", 2, false}),
                         [](const auto& info) { return std::string(info.param.Title); });

// Only the table lies in the system directory; the .RAL file it names stays in the work directory.
TEST_F(LanguageTest, TheTableIsFoundInTheSystemDirectoryToo) {
  Ral("one.ral", {{1, {0, "One"}}});
  WriteFile("system/LANGUAGE.RA", LanguageTableBytes({{"First", "one.ral", ""}}));
  Load(1);
  EXPECT_TRUE(Shown().empty());
  EXPECT_EQ(LangText(1), "One");
}

// Walks the whole chain: language 2 fails and Retry1 appears, language 1 fails and RetryDefault
// appears, then ENGLISH.RAL fails too and NoFile appears.
TEST_F(LanguageTest, WithoutAnyLanguageFileTheDefaultsStand) {
  SetLogPath((Dir() / "RA.LOG").string());
  Load(2);
  EXPECT_EQ(Shown(), (std::vector<std::string>{Retry1, RetryDefault, NoFile}));
  // Three messages but two pauses of 1000 ms: one after Retry1 and one after NoFile. RetryDefault
  // brings no pause of its own.
  EXPECT_EQ(clock.MonotonicMs(), 2000);
  EXPECT_EQ(Session.ExitInfo[Xi::Language], 0);
  EXPECT_EQ(Language.Name, "Default");
  EXPECT_EQ(Language.Count, 0);
  EXPECT_FALSE(Language.File.IsOpen());
  // With no file open the built-in texts answer: number 1 has one, number 3 has none and gives an
  // empty text.
  EXPECT_EQ(LangText(1), "Y Yes");
  EXPECT_EQ(LangText(3), "");
}

// Needs the session engineer's WriteLog.
TEST_F(LanguageTest, WithoutAnyLanguageFileTheWarningIsLogged) {
  // The path must be set before Load, because the warning is logged during the load.
  SetLogPath((Dir() / "RA.LOG").string());
  Load(1);
  EXPECT_NE(ReadFile("RA.LOG").find(NoFile), std::string::npos);
}

// Without a table even a request for language 1 goes through both retry messages. The file's texts
// are then used, but the name stays "Default" and the number becomes 0, as if nothing had been
// found.
TEST_F(LanguageTest, WithoutATableEnglishRalInTheCurrentDirectoryIsUsed) {
  Ral("ENGLISH.RAL", {{1, {0, "Y Yep"}}});
  Load(1);
  EXPECT_EQ(Shown(), (std::vector<std::string>{Retry1, RetryDefault}));
  EXPECT_EQ(clock.MonotonicMs(), 1000);
  EXPECT_EQ(Language.Name, "Default");
  EXPECT_EQ(Session.ExitInfo[Xi::Language], 0);
  // "Y Yep" differs from the built-in "Y Yes", which proves that the text came from the file.
  EXPECT_EQ(LangText(1), "Y Yep");
}

TEST_F(LanguageTest, ARalFileShorterThanTwoBytesIsARunTimeError) {
  // The file starts with a two-byte count, so a single byte cannot even give the number of texts.
  WriteFile("one.ral", "\x01");
  Table({{"First", "one.ral", ""}});
  try {
    Load(1);
    // FAIL is reached only if nothing was thrown; an exception of another type passes the handler
    // and fails the test as well.
    FAIL() << "no run-time error";
  } catch (const RunErrorRequest& e) {
    EXPECT_EQ(e.Code, 100);
  }
}

TEST_F(LanguageTest, CloseLanguageLeavesTheDefaults) {
  Ral("one.ral", {{1, {0, "One"}}});
  Table({{"First", "one.ral", ""}});
  Load(1);
  CloseLanguage();
  EXPECT_EQ(Language.Count, 0);
  EXPECT_FALSE(Language.File.IsOpen());
  // The loaded file had "One" here, so the built-in text shows that the file is no longer
  // consulted.
  EXPECT_EQ(LangText(1), "Y Yes");
}

// Plain data, so the table below is constant: GCC 12 at -O2 takes the
// strings of a table built at start-up (and of the temporaries the
// instantiation macro spells out again in a branch that never runs) for
// uninitialised on their clean-up paths.
struct StoredCase {
  const char* Title;
  // 0 means that no colour code is put in front of the text.
  uint8_t Attr;
  // A view carries its length, so a case can hold NUL bytes: "abc\0\xFF\0" is given as 6 bytes,
  // where a plain pointer would end after "abc".
  std::string_view Text;
  const char* Expected;
};
void PrintTo(const StoredCase& c, std::ostream* os) { *os << c.Title; }

class LangTextShapeTest : public LanguageTest, public ::testing::WithParamInterface<StoredCase> {};

// Stored as text 2, whose default ("N No") must not show through.
TEST_P(LangTextShapeTest, GivesTheStoredTextWithItsColourCode) {
  const StoredCase& c = GetParam();
  // The file stores starts but no lengths, so the neighbour after text 2 sets its end.
  Ral("one.ral", {{1, {0, "first"}}, {2, {c.Attr, std::string(c.Text)}}, {3, {0, "last"}}});
  Table({{"First", "one.ral", ""}});
  Load(1);
  EXPECT_EQ(LangText(2), c.Expected);
}

// Trailing NULs and 255s are dropped first, and only a text left empty with attribute 0 falls back
// to the default. A 255 anywhere marks a prompt, whose keys up to the first blank stay in front of
// the colour code: "YN= Continue?\xFF" with 14 becomes "YN= `A14:Continue?". Without a blank the
// code goes to the very front.
constexpr StoredCase StoredCases[] = {
    {"Plain", 0, "Hello there", "Hello there"},
    {"AttributeInFront", 14, "Hello there", "`A14:Hello there"},
    {"PromptKeepsItsKeysFirst", 14, "YN= Continue?\xFF", "YN= `A14:Continue?"},
    {"PromptWithoutAttribute", 0, "Y Yes\xFF", "Y Yes"},
    {"PromptWithoutBlank", 9, "YN\xFF", "`A9:YN"},
    {"TrailingNulsAnd255Removed", 0, std::string_view("abc\0\xFF\0", 6), "abc"},
    {"Inner255MarksAPrompt", 3, "Q Quit\xFFnow", "Q `A3:Quit\xFFnow"},
    {"EmptyWithAttributeIsJustTheCode", 9, "", "`A9:"},
    {"EmptyGivesTheDefault", 0, "", "N No"},
    {"OnlyMarksGivesTheDefault", 0, "\xFF\xFF", "N No"},
};

INSTANTIATE_TEST_SUITE_P(Cases, LangTextShapeTest, ::testing::ValuesIn(StoredCases),
                         [](const auto& info) { return std::string(info.param.Title); });

// The file holds two texts. Number 68 lies beyond them but has a built-in text, while 0, 3 and
// 65535 have none and give nothing.
TEST_F(LanguageTest, NumbersOutsideTheFileGiveTheDefaultOrNothing) {
  Ral("one.ral", {{1, {0, "first"}}, {2, {0, "second"}}});
  Table({{"First", "one.ral", ""}});
  Load(1);
  EXPECT_EQ(LangText(0), "");
  EXPECT_EQ(LangText(68), "YN= Continue? [Yes/no/=]");
  EXPECT_EQ(LangText(3), "");
  EXPECT_EQ(LangText(65535), "");
}

TEST_F(LanguageTest, TheLastTextRunsToTheEndOfTheFile) {
  Ral("one.ral", {{1, {0, "first"}}, {2, {5, std::string(255, 'z')}}});
  Table({{"First", "one.ral", ""}});
  Load(1);
  // The code "`A5:" takes 4 characters, which leaves 251 of the 255 stored ones.
  EXPECT_EQ(LangText(2), "`A5:" + std::string(251, 'z'));  // cut to 255 with its code
  EXPECT_EQ(LangText(1), "first");
}

TEST_F(LanguageTest, ATruncatedFileGivesTheEmptyTextNotTheDefault) {
  const std::string bytes = EncodeRal({{1, {0, "Yes!"}}, {2, {0, "Nope"}}, {3, {0, "three"}}});
  // The sum is the count, three index words, all of text 1 (attribute and 4 characters), then the
  // attribute and first letter of text 2. Built-in text 2 is "N No", so an empty result shows that
  // damage does not bring back the default.
  WriteFile("one.ral", bytes.substr(0, 2 + 6 + 5 + 2));  // ends inside text 2
  Table({{"First", "one.ral", ""}});
  Load(1);
  EXPECT_EQ(LangText(1), "Yes!");
  EXPECT_EQ(LangText(2), "");
  EXPECT_EQ(LangText(3), "");  // its start lies beyond the end
  // The index itself cut short.
  WriteFile("one.ral", bytes.substr(0, 3));
  EXPECT_EQ(LangText(1), "");
}

TEST_F(LanguageTest, TextsAreReadFromTheFileOnEveryCall) {
  Ral("one.ral", {{1, {0, "before"}}});
  Table({{"First", "one.ral", ""}});
  Load(1);
  EXPECT_EQ(LangText(1), "before");
  // Both texts have six characters, so the count, the index and the file size stay the same and
  // only the text bytes change.
  Ral("one.ral", {{1, {0, "after!"}}});  // same file, rewritten in place
  EXPECT_EQ(LangText(1), "after!");
}

TEST(LanguageDefaults, HoldTheBuiltInTexts) {
  // Language is global, so a file loaded by an earlier test must be dropped before LangText can be
  // compared with the defaults.
  ResetLanguage();
  int count = 0;
  // The counter is wider than the text number: a 16-bit one would wrap from 65535 to 0 and the
  // loop would never end.
  for (uint32_t n = 0; n <= 0xFFFF; ++n) count += !DefaultLangText(static_cast<uint16_t>(n)).empty();
  // The total catches a text added or lost at a number that the samples below do not cover.
  EXPECT_EQ(count, 87);
  const std::map<uint16_t, std::string> samples = {
      {1, "Y Yes"},
      {2, "N No"},
      {68, "YN= Continue? [Yes/no/=]"},
      {169, "Name                         Line   BaudRate   Status     Location"},
      {175, "Quest'naire"},
      {251, "Sunday"},
      {257, "Saturday"},
      {274, "Delete ending   at line #"},
      {283, "Begin your message now. Words are wrapped automaticaly."},
      {384, "Jan"},
      {395, "Dec"},
      {480, "DD-Mmm-YY"},
      {653, "Female"},
      {0, ""},
      {3, ""},
      {654, ""},
  };
  for (const auto& [n, text] : samples) {
    EXPECT_EQ(DefaultLangText(n), text) << n;
    EXPECT_EQ(LangText(n), text) << n;  // nothing loaded: every text is its default
  }
}

}  // namespace
