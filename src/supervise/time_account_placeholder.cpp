// Stands in until the real file is written; delete it then.
#include "supervise/time_account.h"

TimingState Timing;
void UpdateTicks() {}
void CheckTime() {}
void AdjustTime(int16_t) {}
void TimeWarning(uint16_t) {}
void DoorDelay(uint16_t) {}
