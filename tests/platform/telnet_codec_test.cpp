// The telnet codec alone: what goes on the wire, and what of the peer's
// bytes reaches the door.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/line/telnet_codec.h"

namespace {

constexpr char IAC = '\xFF', DONT = '\xFE', DO = '\xFD', WONT = '\xFC', WILL = '\xFB', SB = '\xFA', SE = '\xF0';
constexpr char NOP = '\xF1', BRK = '\xF3', ECHO = 1, SGA = 3, BINARY = 0, TTYPE = 24, NAWS = 31;
constexpr char COMPRESS2 = 86;

// The length comes from the list, so a zero byte stays in the string. BINARY is 0, and text taken
// from a plain C string would end there.
std::string S(std::initializer_list<char> bytes) { return std::string(bytes); }

// A zlib stream of a few bytes per 258 that inflates to `runs` x 258 + 1
// NULs: one fixed-code block, a literal 0 and then copies of length 258 at
// distance 1, as a compression bomb is made.
std::string DeflatedZeros(size_t runs) {
  std::string out = "\x78\x01";
  uint32_t bits = 0;
  int held = 0;
  auto put = [&](uint32_t value, int n) {  // fields go least significant bit first
    bits |= value << held;
    for (held += n; held >= 8; held -= 8, bits >>= 8) out += static_cast<char>(bits & 0xFF);
  };
  auto code = [&](uint32_t value, int n) {  // Huffman codes most significant bit first
    for (int i = n - 1; i >= 0; --i) put((value >> i) & 1, 1);
  };
  put(1, 1);        // the last block
  put(1, 2);        // fixed codes
  code(0x30, 8);    // literal 0
  for (size_t i = 0; i < runs; ++i) {
    code(0xC5, 8);  // length 258
    code(0, 5);     // distance 1
  }
  code(0, 7);       // end of block
  if (held > 0) put(0, 8 - held);
  const uint32_t sum = static_cast<uint32_t>(((runs * 258 + 1) % 65521) << 16 | 1);  // Adler-32
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((sum >> shift) & 0xFF);
  return out;
}

TEST(TelnetCodec, OffersEchoCharacterModeAndBinaryBothWays) {
  TelnetCodec codec;
  std::string wire;
  codec.Offer(wire);
  // Binary is settled for each direction separately: WILL for what the door sends, DO for what the
  // peer sends.
  EXPECT_EQ(wire, S({IAC, WILL, ECHO, IAC, WILL, SGA, IAC, WILL, BINARY, IAC, DO, BINARY}));
}

TEST(TelnetCodec, Doubles255AndSendsBreakAsACommand) {
  TelnetCodec codec;
  std::string wire;
  codec.Encode('A', wire);
  codec.Encode(0xFF, wire);
  // The literal is split before the c because c is a hex digit and would be read as part of the
  // escape.
  codec.Encode(std::string("b\xFF\xFF" "c"), wire);
  codec.EncodeBreak(wire);
  // One 255 becomes two and a pair becomes four, but the IAC that opens the break stays single.
  // Doubled, it would arrive as a data byte.
  EXPECT_EQ(wire, S({'A', IAC, IAC, 'b', IAC, IAC, IAC, IAC, 'c', IAC, BRK}));
}

TEST(TelnetCodec, OnlyTheCallersDataReachesTheDoorHoweverTheBytesAreSplit) {
  struct Case {
    const char* Name;
    // Each entry is one Decode call on the same codec, so a command cut between entries has to be
    // remembered by the codec.
    std::vector<std::string> Reads;
    std::string Data;
  };
  // Eleven bytes. The split case cuts them at 3 and 7, so the middle read is a zero and "xte",
  // with nothing in it to show that it belongs to a subnegotiation.
  const std::string term = S({IAC, SB, TTYPE, 0}) + "xterm" + S({IAC, SE});
  // A CR swallows one LF or NUL right after it, even from the next read. In CR CR LF the first CR
  // is kept, the second takes the LF, and two CRs remain. Inside a subnegotiation a doubled 255
  // does not end it, only IAC SE does, so just the z comes through.
  const Case cases[] = {
      {"plain", {"hello"}, "hello"},
      {"doubled 255", {S({'a', IAC, IAC, 'b'})}, "a\xFF" "b"},
      {"doubled 255 split", {S({'a', IAC}), S({IAC, 'b'})}, "a\xFF" "b"},
      {"a command", {S({'a', IAC, NOP, 'b'})}, "ab"},
      {"a command split", {S({'a', IAC}), S({NOP, 'b'})}, "ab"},
      {"negotiation split in three", {S({'x', IAC}), S({WILL}), S({NAWS, 'y'})}, "xy"},
      {"subnegotiation", {"<" + term + ">"}, "<>"},
      {"subnegotiation split", {"<" + term.substr(0, 3), term.substr(3, 4), term.substr(7) + ">"}, "<>"},
      {"a 255 inside a subnegotiation", {S({IAC, SB, NAWS, 0, 80, 0, IAC, IAC, IAC, SE, 'z'})}, "z"},
      {"CR NUL", {S({'a', '\r', 0, 'b'})}, "a\rb"},
      {"CR LF", {"a\r\nb"}, "a\rb"},
      {"CR then NUL in the next read", {"a\r", S({0, 'b'})}, "a\rb"},
      {"CR then LF in the next read", {"a\r", "\nb"}, "a\rb"},
      {"a bare CR", {"a\rb"}, "a\rb"},
      {"CR CR LF", {"\r\r\n"}, "\r\r"},
      {"LF and NUL alone", {S({'\n', 0})}, S({'\n', 0})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // A new codec for each case, so that an unfinished state cannot leak into the next one.
    TelnetCodec codec;
    std::string data, wire;
    for (const std::string& read : c.Reads) codec.Decode(read, data, wire);
    EXPECT_EQ(data, c.Data);
  }
}

TEST(TelnetCodec, AnswersNegotiationAcceptingOnlyWhatTheDoorSupports) {
  struct Case {
    const char* Name;
    std::string Peer;
    std::string Answer;
  };
  const Case cases[] = {
      {"do echo", S({IAC, DO, ECHO}), S({IAC, WILL, ECHO})},
      {"will binary", S({IAC, WILL, BINARY}), S({IAC, DO, BINARY})},
      {"do terminal type", S({IAC, DO, TTYPE}), S({IAC, WONT, TTYPE})},
      {"will window size", S({IAC, WILL, NAWS}), S({IAC, DONT, NAWS})},
      {"will echo", S({IAC, WILL, ECHO}), S({IAC, DONT, ECHO})},
      {"will compress", S({IAC, WILL, COMPRESS2}), S({IAC, DONT, COMPRESS2})},
      {"do compress", S({IAC, DO, COMPRESS2}), S({IAC, WONT, COMPRESS2})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TelnetCodec codec;
    std::string data, wire;
    codec.Decode(c.Peer, data, wire);
    EXPECT_EQ(wire, c.Answer);
    EXPECT_EQ(data, "");
  }
}

TEST(TelnetCodec, AgreementToWhatWasOfferedNeedsNoAnswer) {
  TelnetCodec codec;
  std::string data, wire;
  codec.Offer(wire);
  // The offer's own bytes are dropped, so whatever is in wire later can only be a reply.
  wire.clear();
  // These four are the peer's consent to the four offers. Answering consent could draw another
  // answer, and the two sides might never stop.
  codec.Decode(S({IAC, DO, ECHO, IAC, DO, SGA, IAC, DO, BINARY, IAC, WILL, BINARY}) + "hi", data, wire);
  EXPECT_EQ(wire, "");
  EXPECT_EQ(data, "hi");
}

// A codec that only answers offers nothing and sends bytes as they are
// (255 single, no break) until the peer sends a command of its own; what
// arrives is taken apart and answered as on a negotiating line. One that
// offers encodes from the first byte, whatever the peer does.
TEST(TelnetCodec, AnAnsweringCodecSpeaksTelnetOnlyOnceThePeerHas) {
  struct Case {
    const char* Name;
    std::vector<std::string> Reads;
    std::string Data, Answers;
    bool PeerSpeaks;
  };
  const Case cases[] = {
      {"nothing yet", {}, "", "", false},
      {"plain data", {"hello"}, "hello", "", false},
      {"a doubled 255 is data", {S({'a', IAC, IAC, 'b'})}, "a\xFF" "b", "", false},
      {"a doubled 255 split", {S({'a', IAC}), S({IAC, 'b'})}, "a\xFF" "b", "", false},
      {"line ends", {"a\r\n", S({'b', '\r', 0})}, "a\rb\r", "", false},
      {"do echo", {S({IAC, DO, ECHO}) + "x"}, "x", S({IAC, WILL, ECHO}), true},
      {"do echo split after IAC", {S({'x', IAC}), S({DO, ECHO})}, "x", S({IAC, WILL, ECHO}), true},
      {"will binary", {S({IAC, WILL, BINARY})}, "", S({IAC, DO, BINARY}), true},
      {"a refused option", {S({IAC, DO, TTYPE})}, "", S({IAC, WONT, TTYPE}), true},
      // libtelnet has nothing to say to these, yet they are telnet.
      {"an unasked WONT", {S({IAC, WONT, ECHO})}, "", "", true},
      {"a command", {S({'a', IAC, NOP, 'b'})}, "ab", "", true},
      {"a subnegotiation", {S({IAC, SB, NAWS, 0, 80, 0, 25, IAC, SE})}, "", "", true},
      {"a doubled 255, then a command", {S({IAC, IAC, IAC, NOP})}, "\xFF", "", true},
      {"a doubled 255 split, then a command", {S({IAC}), S({IAC, IAC}), S({NOP})}, "\xFF", "", true},
  };
  for (const Case& c : cases) {
    for (TelnetCodec::Start start : {TelnetCodec::Start::Offer, TelnetCodec::Start::Answer}) {
      const bool offers = start == TelnetCodec::Start::Offer;
      SCOPED_TRACE(std::string(c.Name) + (offers ? ", offering" : ", answering"));
      TelnetCodec codec(start);
      std::string data, wire;
      codec.Offer(wire);
      EXPECT_EQ(wire.empty(), !offers);
      wire.clear();
      for (const std::string& read : c.Reads) codec.Decode(read, data, wire);
      EXPECT_EQ(data, c.Data);
      EXPECT_EQ(codec.PeerSpeaksTelnet(), c.PeerSpeaks);
      if (!offers) {
        EXPECT_EQ(wire, c.Answers);
      }
      wire.clear();
      codec.Encode(0xFF, wire);
      codec.Encode(std::string("a\xFF"), wire);
      codec.EncodeBreak(wire);
      const bool telnet = offers || c.PeerSpeaks;
      EXPECT_EQ(codec.EncodesOutput(), telnet);
      EXPECT_EQ(wire, telnet ? S({IAC, IAC, 'a', IAC, IAC, IAC, BRK}) : S({IAC, 'a', IAC}));
    }
  }
}

// The door never agrees to compression, so the peer's "compressed from
// here" (IAC SB COMPRESS2 IAC SE, or a subnegotiation of it cut short by
// another command) is no more than a subnegotiation: taken out, and what
// follows is read as the same bytes would be without it, never inflated.
// A megabyte of NULs in 6 KB must not reach the door.
TEST(TelnetCodec, CompressedDataItNeverAgreedToIsNeverInflated) {
  const std::string bomb = DeflatedZeros(4096);
  const std::string start = S({IAC, SB, COMPRESS2, IAC, SE});
  struct Case {
    const char* Name;
    std::vector<std::string> Reads;  // the marker, then `Then` as telnet
    std::string Then;
    std::string Answers = "";
  };
  const Case cases[] = {
      {"the start, then deflated data", {start + bomb}, bomb},
      {"after the caller's data", {"ab" + start + bomb}, "ab" + bomb},
      {"split inside the start", {start.substr(0, 2), start.substr(2) + bomb.substr(0, 100), bomb.substr(100)}, bomb},
      {"split after the start", {start, bomb}, bomb},
      {"a byte at a time", {S({IAC}), S({SB}), S({COMPRESS2}), S({IAC}), S({SE}), bomb}, bomb},
      {"a 255 inside it", {S({IAC, SB, COMPRESS2, IAC, IAC, IAC, SE}) + bomb}, bomb},
      {"cut short by a command", {S({IAC, SB, COMPRESS2, IAC, NOP}) + bomb}, bomb},
      {"cut short by another subnegotiation", {S({IAC, SB, COMPRESS2, IAC, SB, NAWS, 0, 80, 0, 25, IAC, SE}) + bomb},
       bomb},
      {"twice", {start + bomb + start, bomb}, bomb + bomb},
      {"offered by the peer first", {S({IAC, WILL, COMPRESS2}) + start + bomb}, bomb, S({IAC, DONT, COMPRESS2})},
  };
  for (const Case& c : cases) {
    for (TelnetCodec::Start mode : {TelnetCodec::Start::Offer, TelnetCodec::Start::Answer}) {
      SCOPED_TRACE(std::string(c.Name) + (mode == TelnetCodec::Start::Offer ? ", offering" : ", answering"));
      TelnetCodec codec(mode);
      std::string data, wire;
      size_t sent = 0;
      for (const std::string& read : c.Reads) {
        codec.Decode(read, data, wire);
        sent += read.size();
        if (data.size() > sent) {
          ADD_FAILURE() << data.size() << " bytes came out of " << sent;
          break;
        }
      }
      TelnetCodec plain(mode);
      std::string expected, ignored;
      plain.Decode(c.Then, expected, ignored);
      // Compared whole: an inflated megabyte is no message to print.
      EXPECT_TRUE(data == expected) << data.size() << " bytes reached the door, " << expected.size() << " expected";
      EXPECT_EQ(wire, c.Answers);
    }
  }
}

TEST(TelnetCut, APurgeFinishesOnlyTheCommandTheSentBytesBegan) {
  struct Case {
    const char* Name;
    std::string Sent;
    std::string Unsent;
    size_t Keep;
    size_t Raw = 0;  // sent bytes that went raw, before the peer spoke telnet
  };
  const Case cases[] = {
      {"between data", "ab", "cd", 0},
      {"between doubled 255s", S({IAC, IAC}), S({IAC, IAC}), 0},
      {"inside a doubled 255", S({'a', IAC}), S({IAC, 'b'}), 1},
      {"inside the third of a run", S({IAC, IAC, IAC}), S({IAC, IAC, IAC}), 1},
      {"after IAC of a negotiation", S({IAC}), S({WILL, ECHO, 'x'}), 2},
      {"before the option", S({IAC, WILL}), S({ECHO, 'x'}), 1},
      {"after a whole negotiation", S({IAC, WILL, ECHO}), "x", 0},
      {"inside a break", S({IAC}), S({BRK, 'x'}), 1},
      {"nothing unsent", S({IAC}), "", 0},
      // A raw 255 is no command: the stream begins after it.
      {"a raw 255, then inside a negotiation", S({IAC, IAC}), S({WILL, ECHO, 'x'}), 2, 1},
      {"a raw 255, then data 251", S({IAC, WILL}), "x", 0, 1},
      {"inside the raw bytes", S({IAC}), S({IAC, IAC, WILL, ECHO}), 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TelnetCut cut;
    cut.RawAhead(c.Raw);
    // Sent in pieces of one byte, as a kernel that takes little at a time.
    for (char ch : c.Sent) cut.Advance(std::string(1, ch));
    EXPECT_EQ(cut.Completion(c.Unsent), c.Keep);
    TelnetCut whole;
    whole.RawAhead(c.Raw);
    whole.Advance(c.Sent);
    EXPECT_EQ(whole.Completion(c.Unsent), c.Keep);
  }
}

}  // namespace
