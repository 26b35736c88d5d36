#include <gtest/gtest.h>

#include <climits>

#include "util/strings.h"

namespace {

struct IntToStrCase {
  int32_t Value;
  const char* Expected;
};

// Negative values do not get a minus sign; they all become "0".
TEST(IntToStr, PositiveDigitsAndZeroForEverythingElse) {
  const IntToStrCase cases[] = {
      {0, "0"}, {-5, "0"}, {INT32_MIN, "0"}, {7, "7"}, {10, "10"}, {INT32_MAX, "2147483647"},
  };
  for (const auto& c : cases) EXPECT_EQ(IntToStr(c.Value), c.Expected) << c.Value;
}

struct StrToIntCase {
  const char* Text;
  int32_t Expected;
};

// One wrong character spoils the whole text, so "12a" gives 0 and not 12. Values outside 32 signed
// bits also give 0: "$80000000" is one more than INT32_MAX.
TEST(StrToInt, DecimalHexSignsAndGarbage) {
  const StrToIntCase cases[] = {
      {" 42 ", 42},
      {"-7", -7},
      {"+7", 7},
      {"$1F", 31},
      {"$1f", 31},
      {"-$10", -16},
      {"\t9\xFF", 9},
      {"12a", 0},
      {"1 2", 0},
      {"", 0},
      {"   ", 0},
      {"-", 0},
      {"$", 0},
      {"$G", 0},
      {"2147483647", INT32_MAX},
      {"2147483648", 0},
      {"-2147483648", INT32_MIN},
      {"-2147483649", 0},
      {"99999999999999999999", 0},
      {"$7FFFFFFF", INT32_MAX},
      {"$80000000", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(StrToInt(c.Text), c.Expected) << '"' << c.Text << '"';
}

TEST(Padding, FillsShortTextsAndNeverCutsLongOnes) {
  EXPECT_EQ(PadLeftCh("7", 2, '0'), "07");
  EXPECT_EQ(PadLeftCh("123", 2, '0'), "123");
  EXPECT_EQ(PadLeft("ab", 4), "  ab");
  EXPECT_EQ(PadRight("", 3), "   ");
  EXPECT_EQ(PadRightCh("ab", 4, '.'), "ab..");
  EXPECT_EQ(PadRightCh("abcdef", 4, '.'), "abcdef");
  EXPECT_EQ(CharStr('x', 0), "");
  EXPECT_EQ(CharStr('x', 3), "xxx");
  EXPECT_EQ(CharStr('x', 255).size(), 255u);
}

TEST(Trim, DropsExactlyNulTabBlankAnd255) {
  // The length is given because the text holds a NUL, where a plain literal would end.
  EXPECT_EQ(TrimStr(std::string(" \t\xFF\0 ", 5)), "");
  EXPECT_EQ(TrimStr("  a b  "), "a b");
  EXPECT_EQ(TrimLead("  a "), "a ");
  EXPECT_EQ(TrimTrail("  a "), "  a");
  EXPECT_EQ(TrimStr("\r a \n"), "\r a \n");  // CR and LF are not blanks
  for (int c = 0; c < 256; ++c) {
    const bool blank = c == 0 || c == 9 || c == 32 || c == 255;
    EXPECT_EQ(IsBlank(static_cast<char>(c)), blank) << c;
  }
}

TEST(LastChar, GivesNulForAnEmptyText) {
  EXPECT_EQ(LastChar(""), '\0');
  EXPECT_EQ(LastChar("ab"), 'b');
}

struct BackslashCase {
  const char* Dir;
  const char* Expected;
};

// Blanks around the text go first. A drive such as "C:", an empty text, and a text already ending
// in a slash or backslash get nothing added.
TEST(AddBackslash, CompletesDirectoriesOnce) {
  const BackslashCase cases[] = {
      {"C:", "C:"},           {" C:\\RA ", "C:\\RA\\"}, {"", ""},           {"   ", ""},
      {"C:\\RA\\", "C:\\RA\\"}, {"/srv/bbs/", "/srv/bbs/"}, {"/srv/bbs", "/srv/bbs\\"},
  };
  for (const auto& c : cases) EXPECT_EQ(AddBackslash(c.Dir), c.Expected) << '"' << c.Dir << '"';
  // A text of 255 characters is already full, so its length does not grow.
  EXPECT_EQ(AddBackslash(std::string(255, 'a')).size(), 255u);
}

TEST(UpperStr, LettersAndTheEightCodePageCapitals) {
  EXPECT_EQ(UpperStr("abc xyz AZ 09"), "ABC XYZ AZ 09");
  const std::pair<uint8_t, uint8_t> pairs[] = {{0x81, 0x9A}, {0x94, 0x99}, {0x82, 0x90}, {0xA4, 0xA5},
                                               {0x84, 0x8E}, {0x87, 0x80}, {0x91, 0x92}, {0x86, 0x8F}};
  int changed = 0;
  for (int c = 0; c < 256; ++c) {
    const auto up = static_cast<uint8_t>(UpCaseChar(static_cast<char>(c)));
    uint8_t expected = static_cast<uint8_t>(c);
    if (c >= 'a' && c <= 'z') expected = static_cast<uint8_t>(c - 32);
    for (auto [from, to] : pairs)
      if (c == from) expected = to;
    EXPECT_EQ(up, expected) << c;
    changed += up != c;
  }
  // 26 letters and 8 code page pairs: no other character may change.
  EXPECT_EQ(changed, 26 + 8);
  EXPECT_EQ(UpperStr("\x8A\xE1"), "\x8A\xE1");  // e with grave, sharp s
}

TEST(Hex, BytesAndLenientParsing) {
  EXPECT_EQ(HexByte(10), "0A");
  EXPECT_EQ(HexByte(0), "00");
  EXPECT_EQ(HexByte(255), "FF");
  // Characters that are not hex digits are skipped, so "A 0" reads as A0, which is 160. "1FF" is
  // too long for a byte and keeps its low 8 bits, 255.
  const StrToIntCase cases[] = {{"1f", 31}, {"x7", 7}, {"1FF", 255}, {"", 0}, {"g-h", 0}, {"A 0", 160}};
  for (const auto& c : cases) EXPECT_EQ(HexToByte(c.Text), c.Expected) << c.Text;
}

TEST(Cut, LimitsEveryResultTo255) {
  EXPECT_EQ(Cut(std::string(300, 'a')).size(), 255u);
  // UpperStr limits its result by itself, without a call to Cut by the caller.
  EXPECT_EQ(UpperStr(std::string(300, 'a')).size(), 255u);
  EXPECT_EQ(Cut("abcdef", 3), "abc");
}

TEST(WithoutControlBytes, OnlyControlBytesBecomeQuestionMarks) {
  const struct {
    std::string In, Out;
  } cases[] = {
      {"", ""},
      {"Plain text", "Plain text"},
      {std::string("\x00\x01\x1b\x1f \x7f", 6), "???? ?"},
      {"Z\x81nder \xff\xfe", "Z\x81nder \xff\xfe"},  // code page 437 letters stay
      {"\r\n", "??"},
  };
  for (const auto& c : cases) EXPECT_EQ(WithoutControlBytes(c.In), c.Out) << c.In;
}

}  // namespace
