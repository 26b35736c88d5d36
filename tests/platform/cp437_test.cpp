// Code page 437 as the glyphs a PC screen shows, for all 256 codes.
#include <gtest/gtest.h>
#include <iconv.h>

#include <clocale>
#include <cwchar>
#include <set>
#include <string>

#include "platform/pc/cp437.h"

namespace {

TEST(Cp437, GlyphsThePcShows) {
  // Code 0 shows as a blank just like 32. Code 255 is written as a number because a no-break space
  // could not be told from a blank in the source.
  struct Case {
    uint8_t Code;
    char32_t Glyph;
  } cases[] = {
      {0, U' '},     {1, U'☺'},    {2, U'☻'},    {3, U'♥'},  {4, U'♦'},  {5, U'♣'},   {6, U'♠'},
      {7, U'•'},     {8, U'◘'},    {9, U'○'},    {10, U'◙'}, {13, U'♪'}, {15, U'☼'},  {16, U'►'},
      {17, U'◄'},    {19, U'‼'},   {20, U'¶'},   {21, U'§'}, {24, U'↑'}, {25, U'↓'},  {26, U'→'},
      {27, U'←'},    {28, U'∟'},   {30, U'▲'},   {31, U'▼'}, {32, U' '}, {65, U'A'},  {126, U'~'},
      {127, U'⌂'},   {128, U'Ç'},  {129, U'ü'},  {130, U'é'}, {142, U'Ä'}, {154, U'Ü'}, {156, U'£'},
      {158, U'₧'},   {168, U'¿'},  {169, U'⌐'},  {176, U'░'}, {177, U'▒'}, {178, U'▓'}, {179, U'│'},
      {186, U'║'},   {187, U'╗'},  {188, U'╝'},  {191, U'┐'}, {192, U'└'}, {196, U'─'}, {197, U'┼'},
      {200, U'╚'},   {201, U'╔'},  {205, U'═'},  {206, U'╬'}, {217, U'┘'}, {218, U'┌'}, {219, U'█'},
      {220, U'▄'},   {221, U'▌'},  {222, U'▐'},  {223, U'▀'}, {224, U'α'}, {225, U'ß'}, {227, U'π'},
      {228, U'Σ'},   {230, U'µ'},  {236, U'∞'},  {241, U'±'}, {248, U'°'}, {249, U'∙'}, {250, U'·'},
      {251, U'√'},   {252, U'ⁿ'},  {253, U'²'},  {254, U'■'}, {255, 0xA0},
  };
  for (const Case& c : cases) EXPECT_EQ(Cp437ToUnicode(c.Code), c.Glyph) << "code " << int(c.Code);
}

// glibc's converter is an independent table for the printable codes; it
// keeps 0-31 and 127 as controls, which a screen shows as pictures.
TEST(Cp437, AgreesWithTheSystemConverterOutsideTheControlRange) {
  // Naming the byte order keeps iconv from writing a byte order mark first, so the four bytes of
  // out hold exactly one character.
  iconv_t cd = iconv_open("UTF-32LE", "IBM437");
  if (cd == reinterpret_cast<iconv_t>(-1)) GTEST_SKIP() << "no IBM437 converter";
  for (int b = 32; b < 256; ++b) {
    if (b == 127) continue;
    char in[1] = {static_cast<char>(b)};
    char out[4] = {};
    // iconv moves these pointers and lowers the counts below, so they are set up anew for each
    // code.
    char* ip = in;
    char* op = out;
    size_t il = 1, ol = 4;
    ASSERT_NE(iconv(cd, &ip, &il, &op, &ol), static_cast<size_t>(-1)) << b;
    // The casts to unsigned char stop bytes above 127 from being sign-extended. Code 201 arrives
    // as 54 25 00 00 and gives 0x2554. The fourth byte can be left out, since Unicode ends at
    // 0x10FFFF.
    const char32_t want = static_cast<unsigned char>(out[0]) | (static_cast<unsigned char>(out[1]) << 8) |
                          (static_cast<unsigned char>(out[2]) << 16);
    EXPECT_EQ(Cp437ToUnicode(static_cast<uint8_t>(b)), want) << "code " << b;
  }
  iconv_close(cd);
}

// wcwidth and mbrtowc follow the process-wide LC_CTYPE locale, so the fixture switches it to UTF-8
// and puts it back for the tests that follow.
class Cp437Utf8 : public ::testing::Test {
 protected:
  void SetUp() override {
    // A null locale only asks for the current name. It is copied before the change, because a
    // later setlocale call may overwrite the returned string. TearDown runs after a skip too, and
    // needs it then.
    previous_ = std::setlocale(LC_CTYPE, nullptr);
    if (!std::setlocale(LC_CTYPE, "C.UTF-8")) GTEST_SKIP() << "no C.UTF-8 locale";
  }
  void TearDown() override { std::setlocale(LC_CTYPE, previous_.c_str()); }
  std::string previous_;
};

// Each code is one glyph that takes one screen cell, encoded as UTF-8
// that decodes back to it; so a row of 80 codes fills 80 columns.
TEST_F(Cp437Utf8, EveryCodeIsOneCellWideAndEncodesCleanly) {
  for (int b = 0; b < 256; ++b) {
    const char32_t glyph = Cp437ToUnicode(static_cast<uint8_t>(b));
    EXPECT_EQ(wcwidth(static_cast<wchar_t>(glyph)), 1) << "code " << b;
    const std::string utf8 = Cp437ToUtf8(static_cast<uint8_t>(b));
    std::mbstate_t st{};
    wchar_t wc = 0;
    const size_t n = std::mbrtowc(&wc, utf8.data(), utf8.size(), &st);
    // Equal lengths mean one character used up all the bytes. The error results of mbrtowc are
    // huge values and fail here as well.
    EXPECT_EQ(n, utf8.size()) << "code " << b;
    EXPECT_EQ(static_cast<char32_t>(wc), glyph) << "code " << b;
  }
  std::string all;
  // The text starts with a zero byte, so the conversion must go by the string's length and not
  // stop at a terminator.
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  std::string each;
  for (int b = 0; b < 256; ++b) each += Cp437ToUtf8(static_cast<uint8_t>(b));
  EXPECT_EQ(Cp437TextToUtf8(all), each);
}

TEST(Cp437, GlyphsAreDistinctAndMapBack) {
  std::set<char32_t> seen;
  // Starts at 1 because 0 shares the blank with 32, and the way back can give only one of them.
  for (int b = 1; b < 256; ++b) {
    const char32_t glyph = Cp437ToUnicode(static_cast<uint8_t>(b));
    EXPECT_TRUE(seen.insert(glyph).second) << "code " << b << " shares its glyph";
    EXPECT_EQ(UnicodeToCp437(glyph), b);
  }
  EXPECT_EQ(UnicodeToCp437(U' '), 32) << "a blank is 32, not 0";
  // -1 means the code page has no such glyph; it cannot be confused with a code, as those run from
  // 0 to 255.
  EXPECT_EQ(UnicodeToCp437(U'€'), -1);
  EXPECT_EQ(UnicodeToCp437(0x10FFFF), -1);
}

}  // namespace
