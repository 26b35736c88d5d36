#include "supervise/output_wait_pass.h"

#include "input/keys.h"
#include "term/open_field.h"
#include "util/multitasker.h"

namespace doorkit::internal {

// One pass of a wait on the caller's output: the key poll, as a wait for a
// key makes it (the caller's keys stay buffered for the door), then the
// time slice. What the poll writes (a warning, a sysop command's text)
// comes from outside the line editor, as from any key poll, so an open
// answer field is put back after it.
void SuperviseOutputWait(int maxMs) {
  {
    OutsideWriterScope poll;
    KeyReady();
  }
  GiveTimeSliceFor(maxMs);
}

}  // namespace doorkit::internal
