#pragma once
// Whether the caller may page the sysop now: PageStat.RA and the day's
// paging hours.
#include <cstdint>
#include <string>

namespace doorkit::internal {

namespace PageState {
constexpr uint8_t ByHours = 1;
constexpr uint8_t Off = 2;
constexpr uint8_t On = 3;
}  // namespace PageState

uint8_t ReadPageStat();
void WritePageStat(uint8_t state);
bool PagingAllowed();
// The decision itself, for a state, the day's start and end of the paging
// hours and the time now, all HH:MM texts. A state other than 1 to 3 counts
// as 1, paging by the hours.
bool PagingAllowedAt(uint8_t state, const std::string& start, const std::string& end, const std::string& now);

}  // namespace doorkit::internal
