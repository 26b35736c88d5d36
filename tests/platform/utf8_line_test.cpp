// The caller's line in UTF-8: code page 437 out as UTF-8, UTF-8 in as code
// page 437, bytes in and bytes out.
#include "platform/line/utf8_line.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/pc/cp437.h"

namespace {

std::string Hex(const std::string& s) {
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : s) {
    out += digits[c >> 4];
    out += digits[c & 15];
    out += ' ';
  }
  return out;
}

std::string Encoded(const std::string& cp437) {
  std::string out;
  for (unsigned char c : cp437) out += Utf8ForCp437(c);
  return out;
}

std::string Decoded(const std::string& utf8, Utf8Decoder::Mode mode = Utf8Decoder::Mode::Strict) {
  Utf8Decoder decoder(mode);
  std::string out;
  decoder.Decode(utf8, out);
  return out;
}

TEST(Utf8Line, CodePage437GoesOutAsUtf8) {
  struct Case {
    std::string Cp437, Wire;
  };
  const Case cases[] = {
      {"", ""},
      {"Quiz\r\n", "Quiz\r\n"},
      // Control characters and sequences are not glyphs on the line.
      {std::string("\x00\x01\x07\x08\x16\x19\x1b[1;33m\x7f", 15), std::string("\x00\x01\x07\x08\x16\x19\x1b[1;33m\x7f", 15)},
      {"\x80", "\xC3\x87"},                // Ç
      {"Gr\x81\xE1" "e", "Gr\xC3\xBC\xC3\x9F" "e"},  // Grüße
      {"\xCD\xBA\xC9\xBB", "\xE2\x95\x90\xE2\x95\x91\xE2\x95\x94\xE2\x95\x97"},  // ═║╔╗
      {"\xC4\xB3", "\xE2\x94\x80\xE2\x94\x82"},  // ─│
      {"\xDB\xB0", "\xE2\x96\x88\xE2\x96\x91"},  // █░
      {"\xFF", "\xC2\xA0"},  // no byte 255 reaches telnet's doubling
      {"\x9E", "\xE2\x82\xA7"},  // ₧
  };
  for (const Case& c : cases) EXPECT_EQ(Hex(Encoded(c.Cp437)), Hex(c.Wire)) << Hex(c.Cp437);
}

TEST(Utf8Line, EveryHighByteIsTheConsolesGlyphAndComesBackAsItself) {
  for (int b = 0x80; b < 0x100; ++b) {
    const auto c = static_cast<uint8_t>(b);
    EXPECT_EQ(std::string(Utf8ForCp437(c)), Cp437ToUtf8(c)) << b;
    EXPECT_EQ(Hex(Decoded(std::string(Utf8ForCp437(c)))), Hex(std::string(1, static_cast<char>(c)))) << b;
    EXPECT_EQ(Hex(Decoded(std::string(Utf8ForCp437(c)), Utf8Decoder::Mode::Lenient)),
              Hex(std::string(1, static_cast<char>(c))))
        << b << " as a key";
  }
}

TEST(Utf8Line, Utf8ComesInAsCodePage437) {
  struct Case {
    std::string Wire, Cp437;
  };
  const Case cases[] = {
      {"fidonet\r", "fidonet\r"},
      {"\x1b[A\x7f\x08", "\x1b[A\x7f\x08"},
      {"Gr\xC3\xBC\xC3\x9F" "e\r", "Gr\x81\xE1" "e\r"},
      {"\xE2\x95\x90", "\xCD"},
      {"\xC2\xA0", "\xFF"},
      // No code page 437 byte: one '?' each.
      {"\xE2\x82\xAC", "?"},           // €
      {"\xF0\x9F\x98\x80!", "?!"},     // an emoji, four bytes
      // A glyph of a control character would arrive as that control key.
      {"\xE2\x98\xBA", "?"},           // ☺, the glyph of 01h
      {"\xE2\x8C\x82", "?"},           // ⌂, the glyph of 7Fh
      // Broken: lone continuation bytes, a lead cut short, bytes UTF-8
      // never uses, overlong forms, a surrogate, past U+10FFFF.
      {"\x80", "?"},
      {"a\xBF\xBFz", "a??z"},
      {"\xC3" "A", "?A"},
      {"\xE2\x95" "\r", "?\r"},
      {"\xC3\xC3\xBC", "?\x81"},
      {"\xC0\xAF", "??"},
      {"\xFF\xFE", "??"},
      {"\xE0\x80\xAF", "?"},
      {"\xED\xA0\x80", "?"},
      {"\xF4\x90\x80\x80", "?"},
  };
  for (const Case& c : cases) EXPECT_EQ(Hex(Decoded(c.Wire)), Hex(c.Cp437)) << Hex(c.Wire);
}

TEST(Utf8Line, ACharacterSplitAcrossReadsIsJoined) {
  const std::string wire = "Gr\xC3\xBC\xC3\x9F" "e \xE2\x95\x90\xF0\x9F\x98\x80.";
  const std::string whole = Decoded(wire);
  EXPECT_EQ(Hex(whole), Hex("Gr\x81\xE1" "e \xCD?."));
  for (size_t cut = 0; cut <= wire.size(); ++cut) {
    Utf8Decoder decoder;
    std::string out;
    decoder.Decode(wire.substr(0, cut), out);
    decoder.Decode(wire.substr(cut), out);
    EXPECT_EQ(Hex(out), Hex(whole)) << "cut at " << cut;
  }
  Utf8Decoder decoder;
  std::string out;
  for (char c : wire) decoder.Decode(std::string(1, c), out);
  EXPECT_EQ(Hex(out), Hex(whole)) << "a byte at a time";
}

TEST(Utf8Line, AnIncompleteCharacterWaitsUntilGivenUp) {
  Utf8Decoder decoder;
  std::string out;
  decoder.Decode("x\xE2\x95", out);
  EXPECT_EQ(out, "x");
  decoder.Finish(out);
  EXPECT_EQ(out, "x?");
  decoder.Decode("\x90", out);  // the rest, too late: a lone continuation
  EXPECT_EQ(out, "x??");
}

// Keys that may be UTF-8 or code page 437: a valid sequence of a character
// the code page has at 80h-FFh becomes that byte, every other byte stays as
// typed. What comes at once, and what a character cut at the end is given
// up as once it has waited long enough.
TEST(Utf8Keys, OnlyAWholeSequenceOfACodePage437CharacterIsTranslated) {
  struct Case {
    const char* Name;
    std::vector<std::string> Reads;
    std::string AtOnce, GivenUp;
  };
  const Case cases[] = {
      {"ASCII and sequences", {"fidonet\x1b[A\x7f\x08\r"}, "fidonet\x1b[A\x7f\x08\r", "fidonet\x1b[A\x7f\x08\r"},
      {"UTF-8 letters", {"Gr\xC3\xBC\xC3\x9F" "e"}, "Gr\x81\xE1" "e", "Gr\x81\xE1" "e"},
      {"split across reads", {"Gr\xC3", "\xBC\xC3", "\x9F" "e"}, "Gr\x81\xE1" "e", "Gr\x81\xE1" "e"},
      {"a UTF-8 box character", {"\xE2\x95", "\x90"}, "\xCD", "\xCD"},
      {"no-break space", {"\xC2\xA0"}, "\xFF", "\xFF"},
      // A code page 437 caller's own bytes.
      {"a lone lead byte", {"\xC3"}, "", "\xC3"},
      {"two box characters", {"\xC9\xCD"}, "\xC9", "\xC9\xCD"},
      {"a letter, a continuation byte", {"caf\x82"}, "caf\x82", "caf\x82"},
      // CD BB is valid UTF-8 (U+037B), of a character the code page lacks.
      {"three box characters", {"\xC9\xCD\xBB"}, "\xC9\xCD\xBB", "\xC9\xCD\xBB"},
      {"a character the code page lacks", {"\xE2\x82\xAC"}, "\xE2\x82\xAC", "\xE2\x82\xAC"},
      {"an emoji", {"\xF0\x9F\x98\x80!"}, "\xF0\x9F\x98\x80!", "\xF0\x9F\x98\x80!"},
      {"the glyph of a control character", {"\xE2\x98\xBA"}, "\xE2\x98\xBA", "\xE2\x98\xBA"},
      {"lone continuation bytes", {"a\xBF\xBFz"}, "a\xBF\xBFz", "a\xBF\xBFz"},
      {"a lead cut short", {"\xC3" "A"}, "\xC3" "A", "\xC3" "A"},
      {"a lead cut short by a lead", {"\xC3\xC3\xBC"}, "\xC3\x81", "\xC3\x81"},
      {"a three-byte lead cut short", {"\xE2\x95\r"}, "\xE2\x95\r", "\xE2\x95\r"},
      {"bytes UTF-8 never uses", {"\xFF\xFE\xC0\xAF"}, "\xFF\xFE\xC0\xAF", "\xFF\xFE\xC0\xAF"},
      {"overlong", {"\xE0\x80\xAF"}, "\xE0\x80\xAF", "\xE0\x80\xAF"},
      {"a surrogate", {"\xED\xA0\x80"}, "\xED\xA0\x80", "\xED\xA0\x80"},
      {"past U+10FFFF", {"\xF4\x90\x80\x80"}, "\xF4\x90\x80\x80", "\xF4\x90\x80\x80"},
      {"a character then a lead", {"\xE2\x95\x90\xC3"}, "\xCD", "\xCD\xC3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Utf8Decoder decoder(Utf8Decoder::Mode::Lenient);
    std::string out;
    for (const std::string& read : c.Reads) decoder.Decode(read, out);
    EXPECT_EQ(Hex(out), Hex(c.AtOnce));
    EXPECT_EQ(decoder.Pending(), c.AtOnce != c.GivenUp);
    decoder.Finish(out);
    EXPECT_EQ(Hex(out), Hex(c.GivenUp));
    // However the bytes are cut into two reads.
    std::string all;
    for (const std::string& read : c.Reads) all += read;
    for (size_t cut = 0; cut <= all.size(); ++cut) {
      Utf8Decoder split(Utf8Decoder::Mode::Lenient);
      std::string got;
      split.Decode(all.substr(0, cut), got);
      split.Decode(all.substr(cut), got);
      split.Finish(got);
      EXPECT_EQ(Hex(got), Hex(c.GivenUp)) << "cut at " << cut;
    }
  }
}

}  // namespace
