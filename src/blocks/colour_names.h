#pragma once
// The PC's sixteen colours by name, as a door's print tags write them:
// black, blue, green, cyan, red, magenta, brown, lightgray, darkgray,
// lightblue, lightgreen, lightcyan, lightred, lightmagenta, yellow, white
// (any case; "grey" for "gray" too).
#include <optional>
#include <string_view>

namespace doorkit::internal {

// The colour's number (0-15), or nothing for a name that is none.
std::optional<int> ColourNumber(std::string_view name);

}  // namespace doorkit::internal
