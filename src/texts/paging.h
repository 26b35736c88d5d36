#pragma once
// Whether the caller may page the sysop now: PageStat.RA and the day's
// paging hours.
#include <cstdint>

namespace PageState {
constexpr uint8_t ByHours = 1;
constexpr uint8_t Off = 2;
constexpr uint8_t On = 3;
}  // namespace PageState

uint8_t ReadPageStat();
void WritePageStat(uint8_t state);
bool PagingAllowed();
