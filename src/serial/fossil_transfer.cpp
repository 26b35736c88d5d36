// Bytes to and from the caller, and the driver's status word.
#include "platform/line/fossil_driver.h"
#include "platform/base/input_change.h"
#include "platform/line/line_driver.h"
#include "serial/fossil.h"
#include "session/session.h"

namespace doorkit::internal {

uint16_t FossilStatus() {
  if (Fossil.Port == NoFossilPort) return 0;
  if (ActiveLineDriver) return ActiveLineDriver->Status(Fossil.Port);
  return TheFossilDriver().Status(Fossil.Port);
}

void SendChar(uint8_t c) {
  // The gates in this order; the byte is dropped at the first that fails.
  if ((FossilStatus() & FossilBits::Carrier) == 0) return;
  if (Session.LocalMode) return;
  if (Fossil.Port == NoFossilPort) return;
  TheFossilDriver().Transmit(Fossil.Port, c);
}

void SendBytes(std::string_view s) {
  // SendChar for each byte, with the gates that cannot change within a text
  // looked at once.
  if (s.empty() || Fossil.Port == NoFossilPort) return;
  if (Session.LocalMode) {
    for (size_t i = 0; i < s.size(); ++i) FossilStatus();
    return;
  }
  const auto* data = reinterpret_cast<const uint8_t*>(s.data());
  if (ActiveLineDriver)
    ActiveLineDriver->TransmitWhileCarrier(Fossil.Port, data, s.size());
  else
    TheFossilDriver().TransmitWhileCarrier(Fossil.Port, data, s.size());
}

void SendString(const std::string& s) { SendBytes(s); }

uint8_t ReceiveChar() {
  if (Fossil.Port == NoFossilPort) return 0;
  if (!Fossil.GivenBack.empty()) {
    const auto c = static_cast<uint8_t>(Fossil.GivenBack.front());
    Fossil.GivenBack.erase(0, 1);
    return c;
  }
  return TheFossilDriver().Receive(Fossil.Port);
}

bool CharReady() {
  return !Fossil.GivenBack.empty() || (FossilStatus() & FossilBits::DataReady) == FossilBits::DataReady;
}

void GiveBackReceived(std::string_view bytes) {
  Fossil.GivenBack.insert(0, bytes);
  NoteInputMayHaveChanged();
}

void SetLineUtf8(bool on) {
  if (Fossil.Port == NoFossilPort || Session.LocalMode) return;
  TheFossilDriver().SetLineUtf8(Fossil.Port, on);
  Fossil.Utf8 = on;
}

void SetLineUtf8Keys(bool on) {
  if (Fossil.Port == NoFossilPort || Session.LocalMode) return;
  TheFossilDriver().SetLineUtf8Keys(Fossil.Port, on);
}

bool CarrierDetected() { return (FossilStatus() & FossilBits::Carrier) == FossilBits::Carrier; }

}  // namespace doorkit::internal
