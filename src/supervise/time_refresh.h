#pragma once
// The time fields of status pages 1 and 4, kept current between full
// redraws of the status rows.

// Redraws the time left and wants-chat mark on page 1 when they changed,
// and the clock on page 4 once a minute and after midnight.
void RefreshStatusTime();
