#pragma once
// Linux is the multitasker: the flag is set, the screen buffer is the cell
// array, and giving up the time slice sleeps in poll(2) on the line and the
// console until input arrives or the next timer can matter
// (multitasker_calls.h).
#include "platform/pc/screen.h"

namespace doorkit::internal {

struct MultitaskerState {
  bool Present = false;
  Cell* ScreenBuffer = nullptr;
};
extern MultitaskerState Multitasker;

void DetectMultitasker();
void GiveTimeSlice();
// The same, for a wait that must look again within maxMs of its own
// (negative: none).
void GiveTimeSliceFor(int maxMs);

}  // namespace doorkit::internal
