// Bytes to and from the caller, and the driver's status word.
#include "platform/fossil_driver.h"
#include "serial/fossil.h"
#include "session/session.h"

uint16_t FossilStatus() {
  if (Fossil.Port == NoFossilPort) return 0;
  return TheFossilDriver().Status(Fossil.Port);
}

void SendChar(uint8_t c) {
  // The gates in this order; the byte is dropped at the first that fails.
  if ((FossilStatus() & FossilBits::Carrier) == 0) return;
  if (Session.LocalMode) return;
  if (Fossil.Port == NoFossilPort) return;
  TheFossilDriver().Transmit(Fossil.Port, c);
}

void SendString(const std::string& s) {
  for (unsigned char c : s) SendChar(c);
}

uint8_t ReceiveChar() {
  if (Fossil.Port == NoFossilPort) return 0;
  return TheFossilDriver().Receive(Fossil.Port);
}

bool CharReady() { return (FossilStatus() & FossilBits::DataReady) == FossilBits::DataReady; }

bool CarrierDetected() { return (FossilStatus() & FossilBits::Carrier) == FossilBits::Carrier; }
