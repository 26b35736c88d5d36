#pragma once
// Terminfo strings the console writes itself, outside curses' own output:
// run through tputs, so that padding such as vt100's "$<5>" becomes the
// delay the terminal needs (usually none) instead of text on the screen.
#include <string>

namespace doorkit::internal {

// The capability as bytes to write; empty when the terminal has none.
// Needs the curses terminal in use.
std::string CapabilityText(const char* cap);

}  // namespace doorkit::internal
