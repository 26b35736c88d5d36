#include "platform/line/telnet_codec.h"

#include <stddef.h>
// libtelnet.h uses size_t without including its header.
#include <libtelnet.h>

#include <cstring>

namespace doorkit::internal {

namespace {

// What the door agrees to: it echoes and suppresses go-ahead itself, and
// both directions carry 8-bit data. Everything else is refused.
const telnet_telopt_t Options[] = {
    {TELNET_TELOPT_ECHO, TELNET_WILL, TELNET_DONT},
    {TELNET_TELOPT_SGA, TELNET_WILL, TELNET_DO},
    {TELNET_TELOPT_BINARY, TELNET_WILL, TELNET_DO},
    {-1, 0, 0},
};

}  // namespace

TelnetCodec::TelnetCodec(Start start) : offers_(start == Start::Offer) {
  telnet_ = telnet_init(Options, &TelnetCodec::OnEvent, 0, this);
}

TelnetCodec::~TelnetCodec() {
  if (telnet_) telnet_free(telnet_);
}

void TelnetCodec::OnEvent(telnet_t*, telnet_event_t* event, void* self) {
  auto* codec = static_cast<TelnetCodec*>(self);
  switch (event->type) {
    case TELNET_EV_DATA:
      codec->TakeData(std::string_view(event->data.buffer, event->data.size));
      break;
    case TELNET_EV_SEND:
      if (codec->wire_) codec->wire_->append(event->data.buffer, event->data.size);
      break;
    default:  // commands, negotiation and subnegotiations never reach the door
      break;
  }
}

void TelnetCodec::TakeData(std::string_view bytes) {
  if (!data_) return;
  for (char ch : bytes) {
    auto c = static_cast<unsigned char>(ch);
    // The NUL or LF after a CR is the network's line end, not a key.
    if (afterCr_ && (c == 0 || c == '\n')) {
      afterCr_ = false;
      continue;
    }
    afterCr_ = c == '\r';
    data_->push_back(ch);
  }
}

void TelnetCodec::Offer(std::string& wire) {
  if (!offers_) return;
  wire_ = &wire;
  telnet_negotiate(telnet_, TELNET_WILL, TELNET_TELOPT_ECHO);
  telnet_negotiate(telnet_, TELNET_WILL, TELNET_TELOPT_SGA);
  telnet_negotiate(telnet_, TELNET_WILL, TELNET_TELOPT_BINARY);
  telnet_negotiate(telnet_, TELNET_DO, TELNET_TELOPT_BINARY);
  wire_ = nullptr;
}

void TelnetCodec::Encode(uint8_t c, std::string& wire) {
  const char ch = static_cast<char>(c);
  Encode(std::string_view(&ch, 1), wire);
}

// libtelnet's telnet_send does the same (the door agrees to no
// compression); done here, the line can take the runs straight into its
// buffer.
void TelnetCodec::Encode(std::string_view data, std::string& wire) {
  EncodeRuns(data, [&wire](std::string_view run) { wire.append(run); });
}

void TelnetCodec::EncodeBreak(std::string& wire) {
  if (!EncodesOutput()) return;
  wire_ = &wire;
  telnet_iac(telnet_, TELNET_BREAK);
  wire_ = nullptr;
}

void TelnetCodec::WatchForCommand(std::string_view in) {
  for (char ch : in) {
    const bool iac = static_cast<uint8_t>(ch) == TELNET_IAC;
    if (afterIac_ && !iac) {
      peerSpeaks_ = true;
      return;
    }
    afterIac_ = iac && !afterIac_;  // IAC IAC is a data byte
  }
}

// The IAC that began a command has been held back: it goes on with the
// command, unless the command opens a subnegotiation.
void TelnetCodec::ScanCommandByte(uint8_t c, std::string& out) {
  if (c == TELNET_SB) {
    scan_ = Scan::SubOption;
    return;
  }
  out += static_cast<char>(TELNET_IAC);
  out += static_cast<char>(c);
  scan_ = c >= TELNET_WILL && c <= TELNET_DONT ? Scan::Option : Scan::Data;
}

void TelnetCodec::TakeOutSubnegotiations(std::string_view in, std::string& out) {
  size_t i = 0;
  while (i < in.size()) {
    if (scan_ == Scan::Data) {
      // The caller's data runs between commands; take it whole.
      const size_t iac = in.find(static_cast<char>(TELNET_IAC), i);
      out.append(in.substr(i, iac == std::string_view::npos ? std::string_view::npos : iac - i));
      if (iac == std::string_view::npos) return;
      scan_ = Scan::Command;
      i = iac + 1;
      continue;
    }
    const auto c = static_cast<uint8_t>(in[i++]);
    switch (scan_) {
      case Scan::Data:  // taken whole above
        break;
      case Scan::Command:
        ScanCommandByte(c, out);
        break;
      case Scan::Option:
        out += static_cast<char>(c);
        scan_ = Scan::Data;
        break;
      case Scan::SubOption:
        scan_ = Scan::SubData;
        break;
      case Scan::SubData:
        if (c == TELNET_IAC) scan_ = Scan::SubCommand;
        break;
      case Scan::SubCommand:
        if (c == TELNET_SE)
          scan_ = Scan::Data;
        else if (c == TELNET_IAC)
          scan_ = Scan::SubData;  // a 255 inside it
        else
          ScanCommandByte(c, out);  // cut short by another command
        break;
    }
  }
}

void TelnetCodec::Decode(std::string_view in, std::string& data, std::string& wire) {
  // Before the answers this read brings are made, so that they and all
  // that follows go out as telnet.
  if (!peerSpeaks_) WatchForCommand(in);
  passed_.clear();
  TakeOutSubnegotiations(in, passed_);
  data_ = &data;
  wire_ = &wire;
  telnet_recv(telnet_, passed_.data(), passed_.size());
  data_ = nullptr;
  wire_ = nullptr;
}

TelnetCut::State TelnetCut::Next(State state, uint8_t c) {
  switch (state) {
    case State::Data:
      return c == TELNET_IAC ? State::Command : State::Data;
    case State::Command:
      return (c >= TELNET_WILL && c <= TELNET_DONT) ? State::Option : State::Data;
    case State::Option:
      return State::Data;
  }
  return State::Data;
}

void TelnetCut::Advance(std::string_view sent) {
  const size_t raw = std::min(raw_, sent.size());
  raw_ -= raw;
  sent.remove_prefix(raw);
  const char* p = sent.data();
  const char* end = p + sent.size();
  while (p < end) {
    if (state_ == State::Data) {
      // Plain data runs between commands; skip them whole.
      const void* iac = std::memchr(p, TELNET_IAC, static_cast<size_t>(end - p));
      if (!iac) return;
      p = static_cast<const char*>(iac);
    }
    state_ = Next(state_, static_cast<uint8_t>(*p++));
  }
}

size_t TelnetCut::Completion(std::string_view unsent) const {
  State state = state_;
  size_t n = 0;
  while (state != State::Data && n < unsent.size()) state = Next(state, static_cast<uint8_t>(unsent[n++]));
  return n;
}

}  // namespace doorkit::internal
