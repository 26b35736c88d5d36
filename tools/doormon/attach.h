#pragma once
// `doormon N`: the door's local screen on this terminal, drawn by the
// console's own painter, and this terminal's keys decoded by the console's
// own decoder and sent to the door while this monitor drives.
#include <string>

// The key that detaches: Ctrl-], which no door key uses.
constexpr unsigned char DetachChar = 29;
constexpr const char* DetachKeyName = "Ctrl-]";

// The exit code: 0 once detached or the door has ended, 1 when there is no
// door to attach to, 2 when this is no terminal to show it on.
int AttachToNode(const std::string& dir, int node);
