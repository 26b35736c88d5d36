// Any bytes as DOOR32.SYS, DOOR.SYS and DORINFO1.DEF, and as the DOOR.SYS
// written back. The readers take whatever a host (or a broken host) left,
// so beyond not crashing each keeps the promises its callers build on: a
// record or a refusal, never both; the time left and the node in range;
// a refusal short and printable, as it goes to the log and the sysop's
// screen; and the write-back ends as many lines as the host's file did,
// since the host reads lines back by number. (The command line has a
// target of its own, command_line.)
//
// Input: the file's bytes, and the first two bytes (when there are) as the
// security and the minutes left written back.
#include <string>

#include "fuzz_kit.h"
#include "session/drop_file.h"

namespace {

size_t LineEnds(const std::string& text) {
  size_t ends = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n') ++ends;
    if (text[i] == '\r') {
      ++ends;
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    }
  }
  return ends;
}

void CheckResult(const DropFileResult& result) {
  fuzz::Check(result.File.has_value() != result.Error.has_value(), "exactly one of a record and a refusal");
  if (result.File) {
    fuzz::Check(result.File->MinutesLeft >= 1 && result.File->MinutesLeft <= 1440, "minutes left in 1..1440");
    fuzz::Check(result.File->Node >= 1 && result.File->Node <= 255, "node in 1..255");
    fuzz::Check(result.File->ScreenLength >= 10 && result.File->ScreenLength <= 100, "screen length in 10..100");
  }
  if (result.Error) {
    const std::string text = result.Error->Text();
    fuzz::Check(text.size() <= 200, "a refusal of at most 200 characters");
    for (char c : text)
      fuzz::Check(static_cast<unsigned char>(c) >= 0x20 && c != '\x7F', "no control characters in a refusal");
  }
}

void CheckWriteBack(const DropFile& file, uint16_t security, uint16_t minutes) {
  const std::string after = DoorSysWithResults(file, security, minutes);
  fuzz::Check(LineEnds(after) == LineEnds(file.Text), "the write-back keeps the line ends");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const uint16_t security = size > 0 ? data[0] * 257 : 0;
  const uint16_t minutes = size > 1 ? data[1] * 6 : 60;
  try {
    CheckResult(ParseDoor32(text, "DOOR32.SYS"));
    CheckResult(ParseDorInfo(text, "DORINFO1.DEF"));
    const DropFileResult doorSys = ParseDoorSys(text, "DOOR.SYS");
    CheckResult(doorSys);
    if (doorSys.File) CheckWriteBack(*doorSys.File, security, minutes);
    DropFile raw;
    raw.Text = text;
    CheckWriteBack(raw, security, minutes);
  } catch (...) {
    fuzz::Broken("an exception escaped a drop-file reader");
  }
  return 0;
}
