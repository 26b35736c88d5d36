#pragma once
// A file's text as its lines, each without its line end (CR LF or LF); a
// last line without an end counts too.
#include <string>
#include <vector>

namespace doorkit::testing {

std::vector<std::string> TextLines(const std::string& text);

}  // namespace doorkit::testing
