#pragma once
// One cheap mark for "something a key poll looks at may have changed", so
// that output under hot keys can skip the full poll before a character
// while nothing can have happened.
//
// What a full poll (KeyReady) can find is a key of the caller, a key of the
// sysop, a lost carrier, a request to end, or a new tick of the clock (the
// time charged, a time warning, inactivity, the status time). Each of them
// reaches the door only at a known point, and every such point sets the
// mark:
//   - the line driver, when it takes in bytes of the caller, learns that
//     the carrier or the connection is gone, or holds input not yet taken
//     (every change of its status word ends in one place, which sets it);
//   - the keyboard queue, when a key is put in it (the console, a test);
//   - the clock, when the tick counter moves (a fake clock whenever a test
//     moves it);
//   - the idle wait, after every wait (anything may have come meanwhile);
//   - SIGHUP, SIGTERM and SIGINT;
//   - bytes of the caller handed back to the FOSSIL layer.
// KeyReady clears it as its poll begins, so anything that comes during the
// poll leaves it set for the next one.
//
// The output device, while hot keys are in force, runs the full poll before
// the first character of every batch it is handed (at most 128 characters)
// and after it, and before any other character while the mark is set. So
// what the door has taken in (a key, a dropped carrier, a signal) stops or
// ends a display before the next character goes out, and what waits at the
// console is read by the end of the batch. The line driver reads the line
// before each block of output goes to the kernel and holds the block when
// the read brings something (platform/line/line_driver.h), so a key or a
// hang-up that has reached the line is acted on before the next block goes
// out. A new tick is seen within sixteen polls (platform/clock.cpp reads
// the real clock every sixteenth time), far inside one block.
#include <atomic>

namespace doorkit::internal {

// Set from a signal handler too, hence atomic (lock-free, so it may be);
// the relaxed loads and stores are plain moves.
extern constinit std::atomic<bool> InputMayHaveChanged;

inline void NoteInputMayHaveChanged() { InputMayHaveChanged.store(true, std::memory_order_relaxed); }
inline bool InputChangeNoted() { return InputMayHaveChanged.load(std::memory_order_relaxed); }
inline void ClearInputChange() { InputMayHaveChanged.store(false, std::memory_order_relaxed); }

}  // namespace doorkit::internal
