#include "platform/line/fake_line.h"

#include "platform/base/input_change.h"

namespace doorkit::internal {

uint16_t FakeLine::Init(uint16_t port) {
  ++Inits;
  LastPort = port;
  Calls.push_back("04h " + std::to_string(port));
  return InitSucceeds ? FossilBits::InitOk : 0;
}

void FakeLine::Deinit(uint16_t port) {
  ++Deinits;
  Calls.push_back("05h " + std::to_string(port));
}

uint16_t FakeLine::Status(uint16_t) {
  uint16_t s = 0;
  if (Carrier) s |= FossilBits::Carrier;
  if (!Typed.empty()) s |= FossilBits::DataReady;
  if (OutputDrained) s |= FossilBits::OutputEmpty;
  // A test sets the carrier and the typed keys directly, so every status
  // read with something to see tells the key poll.
  if (!Typed.empty() || !Carrier) NoteInputMayHaveChanged();
  return s;
}

void FakeLine::Transmit(uint16_t, uint8_t c) {
  Sent += static_cast<char>(c);
  if (OnTransmit) {
    OnTransmit(c);
    NoteInputMayHaveChanged();  // the answer may have typed or hung up
  }
}

uint8_t FakeLine::Receive(uint16_t) {
  if (Typed.empty()) return 0;
  uint8_t c = Typed.front();
  Typed.pop_front();
  return c;
}

void FakeLine::SetDtr(uint16_t, bool raise) {
  Dtr = raise;
  Calls.push_back(std::string("06h ") + (raise ? "1" : "0"));
}

void FakeLine::PurgeOutput(uint16_t) {
  ++Purges;
  Calls.push_back("09h");
}

void FakeLine::SetBreak(uint16_t, bool on) { Calls.push_back(std::string("1Ah ") + (on ? "1" : "0")); }

void FakeLine::Type(const std::string& bytes) {
  for (unsigned char c : bytes) Typed.push_back(c);
  NoteInputMayHaveChanged();
}

std::string FakeLine::TakeSent() {
  std::string s;
  s.swap(Sent);
  return s;
}

void FakeLine::SetLineUtf8(uint16_t, bool on) { Utf8 = on; }

void FakeLine::SetLineUtf8Keys(uint16_t, bool on) { Utf8Keys = on; }

}  // namespace doorkit::internal
