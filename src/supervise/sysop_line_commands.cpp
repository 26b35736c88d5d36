// The sysop's commands that act on the line and end the call.
#include <random>

#include "platform/time/clock.h"
#include "platform/base/run_error.h"
#include "platform/pc/text_device.h"
#include "serial/fossil.h"
#include "session/exit_info_fields.h"
#include "texts/log.h"
#include "session/session.h"
#include "supervise/sysop_commands.h"
#include "supervise/time_account.h"
#include "term/terminal.h"
#include "texts/display_file.h"
#include "texts/language.h"

namespace doorkit::internal {

namespace {

constexpr int NoiseLength = 51;
constexpr uint8_t HighestNoise = 254;

// Codes the door's own output chain would act on instead of sending:
// control codes of display files, AVATAR commands and the backquote.
bool Excluded(uint8_t c) {
  switch (c) {
    case 1: case 6: case 11: case 12: case 17: case 19: case 22: case 23: case 25: case 26: case 96:
      return true;
    default:
      return false;
  }
}

uint8_t DrawNoise() {
  static std::minstd_rand engine(
      static_cast<std::minstd_rand::result_type>(TheClock().MonotonicMs() * 7919 + BiosTickCount() + 1));
  std::uniform_int_distribution<int> range(0, HighestNoise);
  return static_cast<uint8_t>(range(engine));
}

}  // namespace

// Mostly printable: a low draw is drawn again twice, so control characters
// come through now and then, as on a noisy line.
std::string LineNoiseText(const std::function<uint8_t()>& draw) {
  std::string noise;
  while (noise.size() < NoiseLength) {
    uint8_t c = draw();
    if (c <= ' ') c = draw();
    if (c <= ' ') c = draw();
    if (!Excluded(c)) noise += static_cast<char>(c);
  }
  return noise;
}

void LineNoise() { Write(LineNoiseText(DrawNoise)); }

void HangUp() {
  if (Session.LocalMode) Halt(0, EndReason::Sysop);
  // The carrier watch ends the door once the modem has dropped the line.
  SetDTR(false);
}

void QuitToBBS() { Halt(0, EndReason::Sysop); }

void LockOut() {
  SetWord(ExitImage(), Xi::Security, 0);
  if (!Session.LocalMode) PurgeOutput();
  SetHotKeys("");
  Write("`a255:`a7:");
  DoorClrScr();
  if (DisplayFile("LockOut", "", 0) == DisplayResult::NotFound) WriteLn(LangText(LangId::Suspended));
  WriteLog("User disconnected after lockout message.");
  WaitOutputDrained();
  const uint16_t left = GetWord(ExitImage(), Xi::TimeLeft);
  AdjustTime(static_cast<int16_t>(-static_cast<int32_t>(left < 32767 ? left : 32767)));
  SetDTR(false);
  Halt(0, EndReason::Sysop);
}

}  // namespace doorkit::internal
