#pragma once
// The caller's age in whole years, from the birth date in the caller's
// record and today's date, for the status pages.
#include <cstdint>

namespace doorkit::internal {

uint8_t CallerAge();

}  // namespace doorkit::internal
