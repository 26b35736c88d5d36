#pragma once
// The one place the layers are wired: every lower layer declares the table
// it calls the layers above it through (a *_calls.h beside its own header),
// and this fills them all. RunDoor calls it before anything else runs, and
// so does the tests' kit session, so every test, fuzz input and benchmark
// runs on the wiring of the door. No reset clears the tables: wiring is the
// program's structure, not the session's state.

namespace doorkit::internal {

void WireKit();

}  // namespace doorkit::internal
