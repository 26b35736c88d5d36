// A refusal as one line of text for the log and the sysop.
#include <string>

#include "session/drop_file.h"

namespace doorkit::internal {

namespace {

// What the host wrote is shown, but never as bytes a terminal or a log
// viewer would act on, and never long enough to push the reason away.
std::string Shown(const std::string& s, size_t max = 40) {
  std::string shown = s.substr(0, max);
  for (char& c : shown)
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F) c = '?';
  return shown;
}

}  // namespace

std::string DropFileError::Text() const {
  std::string text = Shown(File);
  if (Line > 0) text += " line " + std::to_string(Line);
  // A missing line reads as one sentence: "DOOR.SYS line 7 is missing".
  text += Line > 0 && !ShowsValue ? " " : ": ";
  if (Line > 0 && ShowsValue) text += "\"" + Shown(Value) + "\" ";
  return text + Shown(Reason, 100);
}

}  // namespace doorkit::internal
