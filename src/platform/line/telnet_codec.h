#pragma once
// Telnet on a line, through libtelnet: the server's offers, 255 doubled in
// what is sent, commands and negotiation stripped from what arrives (also
// when split across reads), CR NUL and CR LF turned into CR. Bytes in, bytes
// out; it never touches a descriptor. What reaches the door from a read is
// never more than the read: the door agrees to no compression, and
// subnegotiations are taken out before libtelnet sees them, since libtelnet
// starts inflating at the end of one for COMPRESS2 whether or not it was
// agreed (and the door uses none).
//
// A socket a BBS hands over has had its telnet negotiated by the BBS, or
// carries raw bytes (the BBS doubles 255 itself on its way to the caller):
// offers sent there reach the caller as text. On such a line the codec only
// answers: it offers nothing and sends bytes as they are until the peer
// shows it speaks telnet by sending a command of its own.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

struct telnet_t;
union telnet_event_t;

namespace doorkit::internal {

class TelnetCodec {
 public:
  enum class Start : uint8_t {
    Offer,   // the door opens the negotiation, and sends telnet from the first byte
    Answer,  // the door offers nothing, and sends telnet once the peer has
  };
  explicit TelnetCodec(Start start = Start::Offer);
  ~TelnetCodec();
  TelnetCodec(const TelnetCodec&) = delete;
  TelnetCodec& operator=(const TelnetCodec&) = delete;

  // Character mode with the door echoing, 8-bit both ways; nothing from a
  // codec that only answers.
  void Offer(std::string& wire);
  // What is sent: telnet (255 doubled, a break as its command) once
  // EncodesOutput, else the bytes as they are and no break.
  void Encode(uint8_t c, std::string& wire);
  void Encode(std::string_view data, std::string& wire);
  // The same encoding handed to emit a run at a time, with no copy between:
  // the runs between IACs whole, each IAC sent twice.
  template <typename Emit>
  void EncodeRuns(std::string_view data, Emit&& emit) const;
  void EncodeBreak(std::string& wire);
  // Bytes from the peer: the caller's data to data, the answers the
  // negotiation needs to wire.
  void Decode(std::string_view in, std::string& data, std::string& wire);
  // The peer has sent a telnet command or negotiation (IAC followed by
  // anything but a second IAC).
  bool PeerSpeaksTelnet() const { return peerSpeaks_; }
  // What is sent is telnet: the door offered, or the peer has spoken it.
  bool EncodesOutput() const { return offers_ || peerSpeaks_; }

 private:
  static void OnEvent(telnet_t* telnet, telnet_event_t* event, void* self);
  void TakeData(std::string_view bytes);
  // Looks for the peer's first command; libtelnet reports some (a refusal,
  // an unasked WONT) with no event at all.
  void WatchForCommand(std::string_view in);
  // Appends to out what libtelnet may see of in: all but subnegotiations,
  // read as libtelnet reads them (an IAC followed by anything but SE or a
  // second IAC ends one, and is a command).
  void TakeOutSubnegotiations(std::string_view in, std::string& out);
  void ScanCommandByte(uint8_t c, std::string& out);

  enum class Scan : uint8_t { Data, Command, Option, SubOption, SubData, SubCommand };

  telnet_t* telnet_ = nullptr;
  std::string* data_ = nullptr;
  std::string* wire_ = nullptr;
  bool afterCr_ = false;
  bool offers_ = true;
  bool peerSpeaks_ = false;
  bool afterIac_ = false;  // the last byte watched was an IAC not yet paired
  Scan scan_ = Scan::Data;  // where the peer's stream stands, across reads
  std::string passed_;      // a read with its subnegotiations taken out
};

template <typename Emit>
void TelnetCodec::EncodeRuns(std::string_view data, Emit&& emit) const {
  if (!EncodesOutput()) {
    if (!data.empty()) emit(data);
    return;
  }
  // Data is sent as it is but for IAC, doubled: each run goes out up to and
  // with its IAC, then that IAC once more.
  constexpr char Iac = static_cast<char>(0xFF);
  while (!data.empty()) {
    const void* found = std::memchr(data.data(), Iac, data.size());
    if (!found) {
      emit(data);
      return;
    }
    const size_t at = static_cast<size_t>(static_cast<const char*>(found) - data.data());
    emit(data.substr(0, at + 1));
    emit(data.substr(at, 1));
    data.remove_prefix(at + 1);
  }
}

// Where a purge may cut a telnet stream that is partly sent: the bytes
// already on the line may end inside a command, whose rest must still go.
class TelnetCut {
 public:
  void Advance(std::string_view sent);
  // How many of the unsent bytes complete the command the sent ones began.
  size_t Completion(std::string_view unsent) const;
  // The next n bytes sent are no telnet: they were buffered before the
  // peer spoke it, and went raw. The stream begins after them.
  void RawAhead(size_t n) { raw_ = n; }
  // The unsent bytes were cut to their first n.
  void KeepUnsent(size_t n) { raw_ = std::min(raw_, n); }
  void Reset() { state_ = State::Data, raw_ = 0; }

 private:
  enum class State : uint8_t { Data, Command, Option };
  static State Next(State state, uint8_t c);
  State state_ = State::Data;
  size_t raw_ = 0;
};

}  // namespace doorkit::internal
