#pragma once
// The thin layer over the FOSSIL driver that the rest of the door calls. In
// local mode, or with no port selected, every operation does nothing and
// reports that nothing is there.
#include <cstdint>
#include <string>
#include <string_view>

namespace doorkit::internal {

constexpr uint16_t NoFossilPort = 255;

struct FossilState {
  uint16_t Port = NoFossilPort;
  std::string GivenBack;  // received again before the line's own bytes
  bool Utf8 = false;      // the line was asked to speak UTF-8
};
extern FossilState Fossil;

void SetFossilPort(uint16_t port);
void StartFossil();
void InitFossil();
void DoneFossil();
uint16_t FossilStatus();
void SendChar(uint8_t c);
void SendString(const std::string& s);
void SendBytes(std::string_view s);  // the same for any run of bytes
uint8_t ReceiveChar();
bool CharReady();
bool CarrierDetected();
// Waits until the caller has everything sent, the carrier has gone, the
// door is asked to end, or the caller has stopped reading. It is a wait
// like any other: the time is charged and the sysop's keys are served.
void WaitOutputDrained();
// The pieces of a drain wait that also watches for something else: the
// carrier is there, output is still on its way and the caller still takes
// it; and one pass of the wait between looks (the kernel gives no event
// when its queue empties).
bool OutputStillDraining();
void PauseForDrain();
void PurgeOutput();
void SetDTR(bool on);
// The caller's line in UTF-8 (on) or code page 437, translated at the
// wire so nothing above it sees a difference.
void SetLineUtf8(bool on);
// Whether the caller's line speaks UTF-8 now.
inline bool LineSpeaksUtf8() { return Fossil.Utf8; }
// The caller's keys read as UTF-8 where they form a code page 437
// character, as they come through a host that translates the door's output
// but not the caller's keys; full UTF-8 goes before it.
void SetLineUtf8Keys(bool on);
// Bytes received out of turn (while the door read a terminal's answer)
// handed back: CharReady and ReceiveChar give them again, first and in
// order, as if they had just arrived.
void GiveBackReceived(std::string_view bytes);

}  // namespace doorkit::internal
