// Placeholders until the FOSSIL layer is written.
#include "serial/fossil.h"

// Leaves the serial calls inert: status reads 0, no carrier and no waiting byte are reported, and
// only the chosen port number is kept.
FossilState Fossil;
void SetFossilPort(uint16_t p) { Fossil.Port = p; }
void StartFossil() {}
void InitFossil() {}
void DoneFossil() {}
uint16_t FossilStatus() { return 0; }
void SendChar(uint8_t) {}
void SendString(const std::string&) {}
uint8_t ReceiveChar() { return 0; }
bool CharReady() { return false; }
bool CarrierDetected() { return false; }
void WaitOutputDrained() {}
void PurgeOutput() {}
void SetDTR(bool) {}
