#pragma once
// The platform boundary a unit test, a fuzz input or a benchmark runs the
// kit on: the layers wired as the door wires them (WireKit), every record
// reset, then the given clock and FOSSIL driver in place (nullptr:
// the real one). While the session is open, ResetKit puts
// them back as well, so a test that resets the kit again between its cases
// still talks to its own fakes.
namespace doorkit::internal {
class Clock;
class FossilDriver;
}  // namespace doorkit::internal

// Resets the kit with this clock and driver in place; it replaces any
// session still open.
void OpenKitSession(Clock* clock, FossilDriver* driver);
// Resets the kit with the real clock and no driver chosen, as the program
// starts, and wires it as the door again (a test may have replaced a
// callback).
void CloseKitSession();
