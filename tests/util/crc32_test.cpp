/*
 * Checks the CRC-32 used for names, which upper-cases the text, starts from all ones and leaves
 * out the usual final complement. TextCrc32 is compared with known values, with zlib on random
 * texts and, where the fixtures exist, with a real user index. UpdateCrc32 is tested on its own
 * for the raw step.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "util/bytes.h"
#include "util/crc32.h"
#include "util/strings.h"

namespace {

TEST(TextCrc32, KnownValues) {
  EXPECT_EQ(static_cast<uint32_t>(TextCrc32("abc")), 0x5C7CFCB7u);
  EXPECT_EQ(static_cast<uint32_t>(TextCrc32("ABC")), 0x5C7CFCB7u);
  EXPECT_EQ(static_cast<uint32_t>(TextCrc32("aBc")), 0x5C7CFCB7u);
  // With no bytes the starting value of all ones comes back unchanged, which is -1 as a signed
  // number.
  EXPECT_EQ(TextCrc32(""), -1);
  EXPECT_EQ(static_cast<uint32_t>(TextCrc32("JEFF REEDER")), 0x57AC33A9u);
}

TEST(TextCrc32, CaseFoldsOnlyThePairedLetters) {
  EXPECT_EQ(TextCrc32("\x81\x94\x82\xA4\x84\x87\x91\x86"), TextCrc32("\x9A\x99\x90\xA5\x8E\x80\x92\x8F"));
  EXPECT_NE(TextCrc32("\x8A"), TextCrc32("E"));  // e with grave has no capital
  EXPECT_NE(TextCrc32(" abc"), TextCrc32("abc"));  // blanks are hashed
}

TEST(UpdateCrc32, NeitherPresetsNorComplements) {
  const uint8_t a = 'A';
  // The caller supplies the start value: from 0, one byte gives its bare table entry.
  EXPECT_EQ(UpdateCrc32(&a, 1, 0), 0x01DB7106u);  // table entry 41h
  const uint8_t abc[] = {'A', 'B', 'C'};
  EXPECT_EQ(UpdateCrc32(abc, 3, 0xFFFFFFFFu), ~0xA3830348u);
  // Passing the first result in as the next start value must equal one call over all three bytes.
  EXPECT_EQ(UpdateCrc32(abc + 1, 2, UpdateCrc32(abc, 1, 0xFFFFFFFFu)), ~0xA3830348u);
}

TEST(TextCrc32, IsTheComplementOfZlibOverTheUpperCasedText) {
  // A fixed seed makes each run hash the same texts, so a failing round can be repeated.
  std::mt19937 rng(1996);
  for (int round = 0; round < 500; ++round) {
    // Lengths run from 0 to 255, so UpperStr does not cut the text before zlib sees it.
    std::string text(rng() % 256, '\0');
    for (char& c : text) c = static_cast<char>(rng());
    const Text upper = UpperStr(text);
    const auto zlib = static_cast<uint32_t>(crc32(0L, reinterpret_cast<const Bytef*>(upper.data()),
                                                  static_cast<uInt>(upper.size())));
    EXPECT_EQ(static_cast<uint32_t>(TextCrc32(text)), ~zlib) << "round " << round;
  }
}

std::string ReadWhole(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(TextCrc32, MatchesTheUserIndexOfAnotherBbsPackage) {
  const std::filesystem::path dir = DOOR_SOURCE_DIR "/../shared/fixtures/real-world";
  if (!std::filesystem::exists(dir / "USERS.BBS") || !std::filesystem::exists(dir / "USERSIDX.BBS"))
    GTEST_SKIP() << "no real-world fixtures";
  std::string users = ReadWhole(dir / "USERS.BBS");
  std::string index = ReadWhole(dir / "USERSIDX.BBS");
  // The sizes are checked first because the loop reads whole records of 1016 and 8 bytes by
  // offset.
  ASSERT_EQ(users.size() % 1016, 0u);
  ASSERT_EQ(index.size(), users.size() / 1016 * 8);
  for (size_t r = 0; r < users.size() / 1016; ++r) {
    ConstImage user(reinterpret_cast<const uint8_t*>(users.data()) + r * 1016, 1016);
    ConstImage entry(reinterpret_cast<const uint8_t*>(index.data()) + r * 8, 8);
    const std::string name = GetString(user, 0, 35);
    // Each index entry begins with the checksum of the name at the start of the user record with
    // the same number.
    EXPECT_EQ(TextCrc32(name), GetLongint(entry, 0)) << name;
  }
}

}  // namespace
