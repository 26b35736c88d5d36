#pragma once
// Waiting without spinning. Sources of input (the line, the console) take
// part in one poll(2); a fake clock makes the wait pass at once.
#include <poll.h>

#include <span>
#include <vector>

namespace doorkit::internal {

class WaitSource {
 public:
  virtual ~WaitSource() = default;
  // Adds the descriptors to watch (and flushes pending output first).
  virtual void BeforeWait(std::vector<pollfd>& fds) = 0;
  // Gets the results for the descriptors it added, in the same order.
  virtual void AfterWait(std::span<const pollfd> fds) = 0;
  // True when it already holds input the door must look at, so the wait
  // must not sleep. Input that waits unread through one wait (the door is
  // waiting for something else) must not keep every later wait awake.
  virtual bool HasInput() { return false; }
  // The longest the wait may sleep for this source (something it must look
  // at that no event reports), or -1 for no limit.
  virtual int WaitLimitMs() { return -1; }
};

void AddWaitSource(WaitSource* source);
void RemoveWaitSource(WaitSource* source);
// No sources, as the program starts (ResetKit runs it too).
void ResetWaitSources();

// Sleeps until input arrives at a source or maxMs milliseconds have passed.
void IdleWait(int maxMs);
// Counts the waits (for tests and benchmarks that check the door sleeps).
unsigned long IdleWaitCount();
// Lets ms pass in the idle wait, whatever input comes meanwhile; it ends
// at once when the door is asked to end (SIGTERM, SIGHUP).
void IdlePause(int ms);

// A wait on the caller's output (for room to send, for the line to drain)
// is a wait like any other: each pass runs what a wait for a key runs (the
// time charged, the caller's limit, the carrier, the sysop's keys at the
// console and the monitor), then sleeps in the idle wait for at most maxMs
// (negative: until one of the door's timers matters). A pass may end the door (Halt throws), or write, purge, hang up or hand the
// line over before it returns. What keeps a wait awake and what a pass
// runs come through idle_wait_calls.h.
void OutputWait(int maxMs);

// What is written while a key poll runs is the supervision's (a time
// warning, the inactivity notice, a sysop command's text), not the door's
// own output: a wait to send it gives it up once the caller has stopped
// reading, or the poll could never go on to end the call. The key poll
// holds one of these for as long as it runs.
class KeyPollScope {
 public:
  KeyPollScope();
  ~KeyPollScope();
  KeyPollScope(const KeyPollScope&) = delete;
  KeyPollScope& operator=(const KeyPollScope&) = delete;
};
bool InsideKeyPoll();

}  // namespace doorkit::internal
