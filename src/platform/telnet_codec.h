#pragma once
// Telnet on a line, through libtelnet: the server's offers, 255 doubled in
// what is sent, commands and negotiation stripped from what arrives (also
// when split across reads), CR NUL and CR LF turned into CR. Bytes in, bytes
// out; it never touches a descriptor.
#include <cstdint>
#include <string>
#include <string_view>

struct telnet_t;
union telnet_event_t;

class TelnetCodec {
 public:
  TelnetCodec();
  ~TelnetCodec();
  TelnetCodec(const TelnetCodec&) = delete;
  TelnetCodec& operator=(const TelnetCodec&) = delete;

  // Character mode with the door echoing, 8-bit both ways.
  void Offer(std::string& wire);
  void Encode(uint8_t c, std::string& wire);
  void Encode(std::string_view data, std::string& wire);
  void EncodeBreak(std::string& wire);
  // Bytes from the peer: the caller's data to data, the answers the
  // negotiation needs to wire.
  void Decode(std::string_view in, std::string& data, std::string& wire);

 private:
  static void OnEvent(telnet_t* telnet, telnet_event_t* event, void* self);
  void TakeData(std::string_view bytes);

  telnet_t* telnet_ = nullptr;
  std::string* data_ = nullptr;
  std::string* wire_ = nullptr;
  bool afterCr_ = false;
};

// Where a purge may cut a telnet stream that is partly sent: the bytes
// already on the line may end inside a command, whose rest must still go.
class TelnetCut {
 public:
  void Advance(std::string_view sent);
  // How many of the unsent bytes complete the command the sent ones began.
  size_t Completion(std::string_view unsent) const;
  void Reset() { state_ = State::Data; }

 private:
  enum class State : uint8_t { Data, Command, Option };
  static State Next(State state, uint8_t c);
  State state_ = State::Data;
};
