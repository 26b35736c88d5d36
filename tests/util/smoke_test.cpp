/*
 * Checks little-endian words and length-limited strings in a byte image, including a write that
 * runs past its end.
 */
#include "support/kit_fixture.h"
#include "util/bytes.h"

TEST(Bytes, WordsAndStringsAreLittleEndianAndBounded) {
  std::array<uint8_t, 8> img{};
  SetWord(img, 0, 0x1954);
  EXPECT_EQ(img[0], 0x54);
  EXPECT_EQ(GetWord(img, 0), 0x1954);
  SetString(img, 2, 5, "abcdefgh");
  EXPECT_EQ(GetString(img, 2, 5), "abcde");
  SetWord(img, 7, 0xFFFF);  // half outside: dropped, never written past
  // Only the low byte fitted, at offset 7.
  EXPECT_EQ(GetWord(img, 7), 0x00FF);
}
