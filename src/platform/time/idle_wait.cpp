#include "platform/time/idle_wait.h"

#include <algorithm>
#include <cerrno>

#include "platform/time/clock.h"
#include "platform/time/idle_wait_calls.h"
#include "platform/base/input_change.h"
#include "platform/base/reset_registry.h"
#include "platform/base/run_error.h"
#include "platform/base/signals.h"

namespace doorkit::internal {

namespace {
std::vector<WaitSource*> sources;
unsigned long waits = 0;
// A plain sleep of a pass, when nothing supervises it, looks this often.
constexpr int UnsupervisedPassMs = 1000;
unsigned keyPolls = 0;  // key polls running, one inside another
}  // namespace

constinit IdleWaitCallbacks IdleWaitCalls;

void AddWaitSource(WaitSource* s) {
  if (std::find(sources.begin(), sources.end(), s) == sources.end()) sources.push_back(s);
}

void RemoveWaitSource(WaitSource* s) { std::erase(sources, s); }
void ResetWaitSources() {
  sources.clear();
  keyPolls = 0;
}
[[maybe_unused]] const bool WaitSourcesReset = RegisterReset(ResetWaitSources);

unsigned long IdleWaitCount() { return waits; }

void IdleWait(int maxMs) {
  ++waits;
  // Whatever way the wait ends, anything may have come meanwhile.
  NoteInputMayHaveChanged();
  if (maxMs < 0) maxMs = 0;
  if (IdleWaitCalls.WakeCheck && IdleWaitCalls.WakeCheck()) return;
  for (WaitSource* s : sources) {
    if (s->HasInput()) return;
    int limit = s->WaitLimitMs();
    if (limit >= 0 && limit < maxMs) maxMs = limit;
  }
  if (TheClock().IsFake()) {
    TheClock().Sleep(maxMs);
    return;
  }
  std::vector<pollfd> fds;
  std::vector<size_t> counts;
  for (WaitSource* s : sources) {
    size_t before = fds.size();
    s->BeforeWait(fds);
    counts.push_back(fds.size() - before);
  }
  if (TerminationRequested()) return;
  // The sources have sent what was held: a moment nobody waits for.
  PrepareEnds();
  // Last, after every source's own: a signal from here on ends the poll.
  const size_t sourceFds = fds.size();
  if (const int wake = TerminationWakeDescriptor(); wake >= 0) fds.push_back(pollfd{wake, POLLIN, 0});
  int rc = poll(fds.data(), fds.size(), maxMs);
  fds.resize(sourceFds);
  NoteBlockingWait();
  if (rc < 0 && errno != EINTR) rc = 0;
  size_t at = 0;
  for (size_t i = 0; i < sources.size() && i < counts.size(); ++i) {
    sources[i]->AfterWait(std::span<const pollfd>(fds.data() + at, counts[i]));
    at += counts[i];
  }
}

void IdlePause(int ms) {
  const int64_t end = TheClock().MonotonicMs() + ms;
  for (;;) {
    if (TerminationRequested()) return;
    const int64_t left = end - TheClock().MonotonicMs();
    if (left <= 0) return;
    IdleWait(static_cast<int>(left));
  }
}

void OutputWait(int maxMs) {
  if (IdleWaitCalls.OutputWaitPass) {
    IdleWaitCalls.OutputWaitPass(maxMs);
    return;
  }
  IdleWait(maxMs < 0 ? UnsupervisedPassMs : maxMs);
}

KeyPollScope::KeyPollScope() { ++keyPolls; }
KeyPollScope::~KeyPollScope() {
  if (keyPolls > 0) --keyPolls;  // a reset meanwhile has counted it out already
}
bool InsideKeyPoll() { return keyPolls > 0; }

}  // namespace doorkit::internal
