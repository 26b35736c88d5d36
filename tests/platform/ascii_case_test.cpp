// Letter case in ASCII alone: the bytes the hand-written comparisons
// before it treated differently (a bit 5 taken as the case, the locale's
// idea of a letter) match only themselves.
#include <gtest/gtest.h>

#include <string_view>

#include "platform/base/ascii_case.h"

namespace {

using namespace std::string_view_literals;

struct CaseCase {
  const char* Name;
  std::string_view A, B;
  bool Equal;
};

const CaseCase Cases[] = {
    {"SameLetters", "door.sys", "DOOR.SYS", true},
    {"MixedCase", "DoRiNfO1.dEf", "DORINFO1.DEF", true},
    {"BothEmpty", "", "", true},
    {"LengthsDiffer", "COM1", "COM", false},
    {"DigitsAndDots", "7E.", "7E.", true},
    // Bytes that differ only in bit 5 but are no letters.
    {"AtIsNoBackquote", "@", "`", false},
    {"BracketIsNoBrace", "[\\]^", "{|}~", false},
    {"ControlByteIsNoDigit", "\x17" "E", "7E", false},
    // Code page 437 and Latin-1 letters stay themselves: u and U with
    // diaeresis, a and A with acute, and bytes a bit 5 apart.
    {"Cp437UmlautUntouched", "\x81", "\x9A", false},
    {"Latin1AcuteUntouched", "\xE1", "\xC1", false},
    {"HighByteItself", "\xE1", "\xE1", true},
    {"NulInside", "a\0b"sv, "A\0B"sv, true},
};

class AsciiCase : public ::testing::TestWithParam<CaseCase> {};

TEST_P(AsciiCase, MatchesOnlyAsciiLettersAcrossCase) {
  const CaseCase& c = GetParam();
  EXPECT_EQ(EqualsIgnoringCase(c.A, c.B), c.Equal);
  EXPECT_EQ(EqualsIgnoringCase(c.B, c.A), c.Equal);
}

INSTANTIATE_TEST_SUITE_P(Table, AsciiCase, ::testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(AsciiCase, PrefixSuffixAndWordWithin) {
  EXPECT_TRUE(StartsWithIgnoringCase("com1:", "COM"));
  EXPECT_FALSE(StartsWithIgnoringCase("CO", "COM"));
  EXPECT_TRUE(EndsWithIgnoringCase("users.bbs", ".BBS"));
  EXPECT_FALSE(EndsWithIgnoringCase("users.bbx", ".BBS"));
  EXPECT_TRUE(ContainsIgnoringCase("My wWiV board", "WWIV"));
  EXPECT_FALSE(ContainsIgnoringCase("WWI", "WWIV"));
}

TEST(AsciiCase, UpperChangesOnlyAsciiLetters) {
  EXPECT_EQ(AsciiUpper('a'), 'A');
  EXPECT_EQ(AsciiUpper('z'), 'Z');
  EXPECT_EQ(AsciiUpper('A'), 'A');
  EXPECT_EQ(AsciiUpper('`'), '`');
  EXPECT_EQ(AsciiUpper('{'), '{');
  EXPECT_EQ(AsciiUpper('\x81'), '\x81');
}

}  // namespace
