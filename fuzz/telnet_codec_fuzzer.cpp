// Any bytes from the peer through the telnet codec, as a line that offered
// and as one that only answers. What reaches the door is what a plain
// reading of the telnet stream gives (commands, negotiation and
// subnegotiations taken out, a 255 doubled read once, the NUL or LF after
// a CR dropped), never more than arrived, and the same however the bytes
// are split across reads; the answers are whole negotiations, no more than
// were asked, and agree to nothing but what the door does (it echoes,
// suppresses go-ahead and sends 8-bit data; it never compresses). What the
// door sends decodes back to what it wrote, and a purge cut completed by
// TelnetCut ends outside any command.
//
// Input: a flags byte (bit 0: the codec only answers), a byte giving the
// size of the pieces, two bytes giving a place to split at, then the
// peer's bytes (also taken as what the door writes).
#include <string>
#include <vector>

#include "fuzz_kit.h"
#include "platform/line/telnet_codec.h"

namespace {

constexpr uint8_t IAC = 255, DONT = 254, DO = 253, WILL = 251, SB = 250, SE = 240, BRK = 243;
constexpr uint8_t BINARY = 0, ECHO = 1, SGA = 3;

struct Decoded {
  std::string Data, Wire;
  bool PeerSpeaks = false;
  bool operator==(const Decoded&) const = default;
};

Decoded Decode(TelnetCodec::Start start, const std::vector<std::string>& reads) {
  TelnetCodec codec(start);
  std::string offer;
  codec.Offer(offer);
  Decoded d;
  size_t sent = 0;
  for (const std::string& read : reads) {
    const size_t before = d.Data.size();
    codec.Decode(read, d.Data, d.Wire);
    sent += read.size();
    fuzz::Check(d.Data.size() - before <= read.size(), "more of a read reached the door than the read held");
    fuzz::Check(d.Wire.size() <= sent, "more answers than bytes asked");
  }
  d.PeerSpeaks = codec.PeerSpeaksTelnet();
  fuzz::Check(codec.EncodesOutput() == (start == TelnetCodec::Start::Offer || d.PeerSpeaks),
              "telnet sent when neither the door offered nor the peer spoke it");
  return d;
}

// The network's line end: the NUL or LF after a CR is no key.
class LineEnds {
 public:
  void Take(char ch, std::string& out) {
    const auto c = static_cast<uint8_t>(ch);
    if (afterCr_ && (c == 0 || c == '\n')) {
      afterCr_ = false;
      return;
    }
    afterCr_ = c == '\r';
    out += ch;
  }

 private:
  bool afterCr_ = false;
};

// The telnet stream read plainly, as its standard describes it.
struct Reading {
  std::string Data;
  size_t Negotiations = 0;  // IAC WILL/WONT/DO/DONT x
  bool PeerSpeaks = false;  // IAC followed by anything but IAC, outside a subnegotiation or in it
};

Reading Read(const std::string& in) {
  enum { Data, Command, Option, Sub, SubData, SubCommand } state = Data;
  Reading r;
  LineEnds ends;
  for (char ch : in) {
    const auto c = static_cast<uint8_t>(ch);
    switch (state) {
      case Data:
        if (c == IAC)
          state = Command;
        else
          ends.Take(ch, r.Data);
        continue;
      case Option:
        state = Data;
        continue;
      case Sub:
        state = SubData;
        continue;
      case SubData:
        if (c == IAC) state = SubCommand;
        continue;
      case SubCommand:
        if (c == SE) {
          state = Data;
          continue;
        }
        if (c == IAC) {
          state = SubData;
          continue;
        }
        break;  // another command ends the subnegotiation, and is one
      case Command:
        break;
    }
    // The byte after an IAC.
    if (c == IAC) {
      ends.Take(ch, r.Data);
      state = Data;
    } else if (c == SB) {
      state = Sub;
    } else if (c >= WILL && c <= DONT) {
      ++r.Negotiations;
      state = Option;
    } else {
      state = Data;
    }
  }
  return r;
}

// The codec's watch for the peer's first command: IAC then anything but a
// second IAC, pairs of IAC being data.
bool SpeaksTelnet(const std::string& in) {
  bool afterIac = false;
  for (char ch : in) {
    const bool iac = static_cast<uint8_t>(ch) == IAC;
    if (afterIac && !iac) return true;
    afterIac = iac && !afterIac;
  }
  return false;
}

void CheckAnswers(const std::string& wire, size_t negotiations) {
  fuzz::Check(wire.size() % 3 == 0, "an answer cut short");
  fuzz::Check(wire.size() / 3 <= negotiations, "an answer nobody asked for");
  for (size_t i = 0; i + 2 < wire.size(); i += 3) {
    const auto iac = static_cast<uint8_t>(wire[i]), verb = static_cast<uint8_t>(wire[i + 1]),
               option = static_cast<uint8_t>(wire[i + 2]);
    fuzz::Check(iac == IAC && verb >= WILL && verb <= DONT, "an answer that is no negotiation");
    if (verb == WILL) fuzz::Check(option == ECHO || option == SGA || option == BINARY, "agreed to do an option");
    if (verb == DO) fuzz::Check(option == SGA || option == BINARY, "agreed to let the peer do an option");
  }
}

std::vector<std::string> Pieces(const std::string& in, size_t size) {
  std::vector<std::string> reads;
  for (size_t at = 0; at < in.size(); at += size) reads.push_back(in.substr(at, size));
  return reads;
}

std::string Doubled255(const std::string& in) {
  std::string out;
  for (char ch : in) {
    out += ch;
    if (static_cast<uint8_t>(ch) == IAC) out += ch;
  }
  return out;
}

// How a stream the door sent stands after its first n bytes: outside a
// command, or inside one.
bool OutsideCommand(const std::string& sent, size_t n) {
  enum { Data, Command, Option } state = Data;
  for (size_t i = 0; i < n; ++i) {
    const auto c = static_cast<uint8_t>(sent[i]);
    if (state == Data)
      state = c == IAC ? Command : Data;
    else if (state == Command)
      state = c >= WILL && c <= DONT ? Option : Data;
    else
      state = Data;
  }
  return state == Data;
}

void CheckWhatTheDoorSends(const std::string& text, size_t piece, size_t at) {
  TelnetCodec door(TelnetCodec::Start::Offer);
  std::string sent;
  door.Offer(sent);
  const size_t offered = sent.size();
  door.Encode(text, sent);
  fuzz::Check(sent.substr(offered) == Doubled255(text), "what the door writes, 255 doubled");
  std::string byByte;
  for (char ch : text) door.Encode(static_cast<uint8_t>(ch), byByte);
  fuzz::Check(byByte == Doubled255(text), "a byte at a time as all at once");
  door.EncodeBreak(sent);
  fuzz::Check(sent.substr(sent.size() - 2) == std::string{static_cast<char>(IAC), static_cast<char>(BRK)},
              "a break is its command");
  door.Encode(text, sent);

  // The peer reads the door's writing back.
  TelnetCodec peer(TelnetCodec::Start::Answer);
  std::string data, wire;
  peer.Decode(sent.substr(offered, Doubled255(text).size()), data, wire);
  std::string expected;
  LineEnds ends;
  for (char ch : text) ends.Take(ch, expected);
  fuzz::Check(data == expected, "what the door wrote, read back");
  fuzz::Check(!peer.PeerSpeaksTelnet() && wire.empty(), "data the door wrote taken for a command");

  // An answering codec the peer has not spoken telnet to sends the bytes as
  // they are.
  TelnetCodec quiet(TelnetCodec::Start::Answer);
  std::string raw;
  quiet.Encode(text, raw);
  quiet.EncodeBreak(raw);
  fuzz::Check(raw == text, "raw bytes changed before the peer spoke telnet");

  // A purge at any point finishes the command the sent bytes began, and no
  // more.
  at %= sent.size() + 1;
  TelnetCut cut;
  for (size_t i = 0; i < at; i += piece) cut.Advance(std::string_view(sent).substr(i, std::min(piece, at - i)));
  const size_t rest = cut.Completion(std::string_view(sent).substr(at));
  fuzz::Check(at + rest <= sent.size() && OutsideCommand(sent, at + rest), "a purge cut inside a command");
  for (size_t n = 0; n < rest; ++n) fuzz::Check(!OutsideCommand(sent, at + n), "a purge kept more than its command");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Input in(data, size);
  const auto start = (in.Byte() & 1) ? TelnetCodec::Start::Answer : TelnetCodec::Start::Offer;
  const size_t piece = in.Byte() % 64 + 1;
  const size_t at = in.Word();
  const std::string bytes = in.Rest();

  const Decoded whole = Decode(start, {bytes});
  const size_t split = at % (bytes.size() + 1);
  fuzz::Check(Decode(start, {bytes.substr(0, split), bytes.substr(split)}) == whole, "a split changed the result");
  fuzz::Check(Decode(start, Pieces(bytes, piece)) == whole, "reading in pieces changed the result");

  const Reading plain = Read(bytes);
  fuzz::Check(whole.Data == plain.Data, "the caller's data as the telnet stream holds it");
  fuzz::Check(whole.PeerSpeaks == SpeaksTelnet(bytes), "the peer's first command");
  CheckAnswers(whole.Wire, plain.Negotiations);

  CheckWhatTheDoorSends(bytes, piece, at);
  return 0;
}
