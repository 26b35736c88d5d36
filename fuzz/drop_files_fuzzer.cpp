// Any bytes as DOOR32.SYS, DOOR.SYS and DORINFO1.DEF, as the DOOR.SYS
// written back, and, split at line ends, as the words of the door's command
// line (which hosts fill from their own macros and append to). The readers take whatever a host (or a broken host) left,
// so beyond not crashing each keeps the promises its callers build on: a
// record or a refusal, never both; the time left and the node in range;
// a refusal short and printable, as it goes to the log and the sysop's
// screen; and the write-back ends as many lines as the host's file did,
// since the host reads lines back by number. The command line gives an
// error or options whose numbers are in range, never both, never neither.
//
// Input: the file's bytes, and the first two bytes (when there are) as the
// security and the minutes left written back.
#include <string>

#include <vector>

#include "fuzz_kit.h"
#include "session/command_line.h"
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

std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  size_t start = 0;
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] != '\n' && text[i] != '\0') continue;
    words.push_back(text.substr(start, i - start));
    start = i + 1;
  }
  return words;
}

void CheckCommandLine(const std::string& text) {
  const CommandLineResult result = ParseCommandLine(Words(text));
  if (!result.Error.empty()) return;
  const DoorCommandLine& o = result.Options;
  fuzz::Check(!o.Node || (*o.Node >= 1 && *o.Node <= 255), "node in 1..255");
  fuzz::Check(!o.NodeAppended || o.Node, "an appended node is a node");
  fuzz::Check(!o.Socket || (*o.Socket >= 0 && *o.Socket <= 65535), "socket in 0..65535");
  fuzz::Check(!o.AppendedSocket || (*o.AppendedSocket >= 0 && *o.AppendedSocket <= 65535),
              "appended socket in 0..65535");
  fuzz::Check(!o.Connect || (!o.Connect->Host.empty() && o.Connect->Port >= 1), "a host and a port to connect to");
  fuzz::Check(!o.TimeLeft || (*o.TimeLeft >= 1 && *o.TimeLeft <= 1440), "minutes left in 1..1440");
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
    CheckCommandLine(text);
  } catch (...) {
    fuzz::Broken("an exception escaped a drop-file reader");
  }
  return 0;
}
