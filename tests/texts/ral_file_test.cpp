/*
 * Checks the .RAL layout: a count word, one index word per text, then each text after its
 * attribute byte. Index words hold offsets in a coded form, tested first through EncodeRalOffset
 * and DecodeRalOffset. EncodeRal and DecodeRal are then run against each other, against bytes
 * worked out by hand, at the size limit and on cut files.
 */
#include "texts/ral_file.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "util/bytes.h"

namespace {

TEST(RalOffset, EveryOffsetUpToTheLastWordRoundTrips) {
  for (uint32_t offset = 0; offset <= RalMaxOffset; ++offset) {
    const uint16_t word = EncodeRalOffset(offset);
    // ASSERT stops at the first mismatch, which spares one message for each of some 65,000
    // offsets.
    ASSERT_EQ(DecodeRalOffset(word), offset) << "offset " << offset << " word " << word;
  }
  EXPECT_EQ(EncodeRalOffset(RalMaxOffset), 0xFFFF);
}

// A word of 0x1234 gives 0x1234 - 0x12 = 0x1222. Words 255 and 256 both decode to 255, so two
// words can name the same offset, and the largest is 65535 - 255 = 65280.
TEST(RalOffset, WordsDecodeAsStoredWordMinusItsHighByte) {
  EXPECT_EQ(DecodeRalOffset(0), 0u);
  EXPECT_EQ(DecodeRalOffset(255), 255u);
  EXPECT_EQ(DecodeRalOffset(256), 255u);
  EXPECT_EQ(DecodeRalOffset(0x1234), 0x1234u - 0x12u);
  EXPECT_EQ(DecodeRalOffset(0xFFFF), RalMaxOffset);
}

TEST(RalOffset, AnOffsetBeyondTheLastWordIsRefused) {
  EXPECT_THROW(EncodeRalOffset(RalMaxOffset + 1), std::length_error);
}

TEST(RalFile, EncodesTheCountTheIndexAndEachTextAfterItsAttribute) {
  const std::string bytes = EncodeRal({{1, {0, "Y Yes"}}, {3, {14, "Hi"}}});
  ConstImage img(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  ASSERT_EQ(GetWord(img, 0), 3);
  // Header of 2 + 3 x 2 bytes; text 2 is empty but keeps its attribute byte.
  EXPECT_EQ(DecodeRalOffset(GetWord(img, 2)), 8u);
  // Text 1 starts at 8 and takes its attribute and 5 characters, so text 2 starts at 14; its lone
  // attribute byte puts text 3 at 15.
  EXPECT_EQ(DecodeRalOffset(GetWord(img, 4)), 14u);
  EXPECT_EQ(DecodeRalOffset(GetWord(img, 6)), 15u);
  // The length 10 is needed because the literal begins with a NUL.
  EXPECT_EQ(bytes.substr(8), std::string("\0Y Yes\0\x0EHi", 10));
}

TEST(RalFile, DecodesWhatItEncodedWithTrailingMarksKept) {
  std::map<uint16_t, RalText> texts = {
      {1, {0, "Y Yes\xFF"}}, {2, {0, ""}}, {68, {14, "YN= Continue? [Yes/no/=]\xFF"}}, {300, {7, std::string(255, 'x')}}};
  const auto decoded = DecodeRal(EncodeRal(texts));
  // The highest number given sets the count, and the gaps come back as empty texts.
  ASSERT_EQ(decoded.size(), 300u);
  for (const auto& [n, t] : texts) {
    EXPECT_EQ(decoded.at(n).Attr, t.Attr) << n;
    EXPECT_EQ(decoded.at(n).Text, t.Text) << n;
  }
  EXPECT_EQ(decoded.at(3).Text, "");
}

TEST(RalFile, AnEmptySetIsACountOfZero) {
  EXPECT_EQ(EncodeRal({}), std::string(2, '\0'));
  EXPECT_TRUE(DecodeRal(EncodeRal({})).empty());
}

TEST(RalFile, RefusesWhatTheLayoutCannotHold) {
  EXPECT_THROW(EncodeRal({{0, {0, "zero"}}}), std::invalid_argument);
  EXPECT_THROW(EncodeRal({{1, {0, std::string(256, 'x')}}}), std::length_error);
  // 255 texts: a 512-byte header, then texts 1 to 254 filling the bytes up
  // to 65280, where text 255 starts: the last start an index word can name.
  std::map<uint16_t, RalText> full;
  // Each text takes one more byte for its attribute: 2 x 254 + 252 x 255 = 64768, and with the
  // 512-byte header that makes 65280.
  for (uint16_t n = 1; n <= 254; ++n) full[n] = {0, std::string(n <= 2 ? 253 : 254, 'x')};
  full[255] = {0, "end"};
  std::string bytes;
  ASSERT_NO_THROW(bytes = EncodeRal(full));
  // The 4 bytes are the attribute of text 255 and "end".
  EXPECT_EQ(bytes.size(), RalMaxOffset + 4u);
  EXPECT_EQ(DecodeRal(bytes).at(255).Text, "end");
  full[1].Text += 'x';  // one byte further is too far
  EXPECT_THROW(EncodeRal(full), std::length_error);
}

TEST(RalFile, DecodingSkipsTextsCutOffByADamagedFile) {
  const std::string bytes = EncodeRal({{1, {0, "first"}}, {2, {0, "second"}}, {3, {0, "third"}}});
  // Text 2 starts at 14 and the cut leaves its attribute and "se". Text 3 would start at 21, past
  // the end. Both are left out of the result, not returned as empty.
  const size_t startOf2 = 2 + 6 + 1 + 5;
  const auto decoded = DecodeRal(bytes.substr(0, startOf2 + 3));
  EXPECT_EQ(decoded.at(1).Text, "first");
  EXPECT_FALSE(decoded.count(2));
  EXPECT_FALSE(decoded.count(3));
  // One byte is too short for the count.
  EXPECT_TRUE(DecodeRal("\x05").empty());
}

}  // namespace
