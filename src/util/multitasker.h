#pragma once
// Linux is the multitasker: the flag is set, the screen buffer is the cell
// array, and giving up the time slice sleeps in poll(2) on the line and the
// console until input arrives or the next timer can matter.
#include "platform/pc/screen.h"

// How long the door may sleep before some timer needs a poll; the time
// supervision installs its own. The default is one BIOS tick.
using WakeupHint = int (*)();

struct MultitaskerState {
  bool Present = false;
  Cell* ScreenBuffer = nullptr;
  WakeupHint Hint = nullptr;  // nullptr: one tick
};
extern MultitaskerState Multitasker;

void DetectMultitasker();
void GiveTimeSlice();
// The same, for a wait that must look again within maxMs of its own
// (negative: none).
void GiveTimeSliceFor(int maxMs);

void SetWakeupHint(WakeupHint hint);
