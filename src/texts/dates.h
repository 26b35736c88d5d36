#pragma once
// Stored MM-DD-YY dates in the caller's format, and flag bytes as marks.
#include <cstdint>
#include <string>

namespace doorkit::internal {

std::string FormatDate(const std::string& date, uint8_t format);
std::string FlagStr(uint8_t flags);

}  // namespace doorkit::internal
