#pragma once
// The supervision's pass of a wait on the caller's output
// (IdleWaitCalls.OutputWaitPass): what a wait for a key runs, then the
// time slice.

namespace doorkit::internal {

void SuperviseOutputWait(int maxMs);

}  // namespace doorkit::internal
