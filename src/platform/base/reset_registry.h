#pragma once
// Every record of the kit, and of a door built on it, registers how it goes
// back to its start-up value beside its own definition, so ResetKit needs
// to know none of them and a door's records reset with the kit's.
//
//   QuizState Quiz;
//   [[maybe_unused]] const bool QuizResets = RegisterReset([] { Quiz = {}; });

namespace doorkit::internal {

using ResetFunction = void (*)();

// Adds reset to the ones ResetKit runs; true, so it can start a constant.
bool RegisterReset(ResetFunction reset);

// Puts every registered record back to its start-up value, so each test
// (and each fuzz input) starts from the state the program starts in. The
// resets run in the order they were registered, so one registered while the
// program runs (not by a static) comes after all the records' own.
void ResetKit();

}  // namespace doorkit::internal
