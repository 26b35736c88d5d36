// DOOR.SYS written back: the host reads the caller's security and time left
// from it after the door, and nothing else may move.
#include <string>

#include "session/drop_file.h"
#include "session/drop_file_fields.h"

namespace doorkit::internal {

std::string DoorSysWithResults(const DropFile& file, uint16_t security, uint16_t minutesLeft) {
  std::string text = file.Text;
  if (text.empty())
    for (const std::string& line : file.Lines) text += line + "\r\n";
  std::string out;
  out.reserve(text.size() + 16);
  size_t start = 0;
  int number = 1;
  auto put = [&](size_t end) {
    switch (number) {
      case 15: out += std::to_string(security); break;
      case 18: out += std::to_string(uint32_t{minutesLeft} * 60); break;
      case 19: out += std::to_string(minutesLeft); break;
      default: out.append(text, start, end - start);
    }
    ++number;
  };
  for (size_t i = 0; i < text.size(); ++i) {
    const size_t endLength = DropLineEndLength(text, i);
    if (endLength == 0) continue;
    put(i);
    out.append(text, i, endLength);
    i += endLength - 1;
    start = i + 1;
  }
  if (start < text.size()) put(text.size());
  return out;
}

}  // namespace doorkit::internal
