/*
 * Cuts a text at each LF and drops one CR before it: "a\r\n\nb" gives "a", "" and "b"; an empty
 * text gives no lines.
 */
#include "testing/text_lines.h"

namespace doorkit::testing {

std::vector<std::string> TextLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    at = end + 1;
  }
  return lines;
}

}  // namespace doorkit::testing
