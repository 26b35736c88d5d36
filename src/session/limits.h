#pragma once
// The choice of a LIMITS.RA record for a security level, and the download
// column for a line speed: pure rules, kept apart from the file reading.
#include <cstddef>
#include <cstdint>

namespace doorkit::internal {

namespace Lim {
constexpr size_t Security = 0;
constexpr size_t TimeLimit = 2;
constexpr size_t DownloadOther = 24;
constexpr size_t DownloadLocal = 26;
}  // namespace Lim

// True when a record for `candidate` beats the best so far for `level`:
// the highest level not above the new one, the first of equals, never 0.
bool LimitsRecordBetter(uint16_t candidate, uint16_t best, uint16_t level);
// The offset of the download limit for a line speed (0 is local).
size_t DownloadLimitColumn(uint16_t baud);
// The minutes left under a daily limit after the minutes used today.
uint16_t TimeLeftUnderLimit(uint16_t limit, int16_t used);

}  // namespace doorkit::internal
