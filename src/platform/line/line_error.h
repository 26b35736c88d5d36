#pragma once
// Why the line of a FOSSIL port could not be opened, in words for the
// sysop: the variable that names it, its value, and what is wrong with it.
// The driver's interface answers only "refused"; this says why.
#include <cstdint>
#include <string>

namespace doorkit::internal {

// The cause of the last refused open, "" after one that worked (and when
// no line driver was asked).
std::string LastLineError();
// Looks at what the port's configuration names and records the cause.
void NoteLineRefused(uint16_t fossilPort);
void ClearLineError();

}  // namespace doorkit::internal
