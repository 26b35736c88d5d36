#pragma once
// The curses session on the sysop's terminal: raw keys, the painter, and
// handing the terminal to a child program and back.

namespace doorkit::internal {

// Starts curses on the terminal (nullptr: $TERM). False when curses cannot
// run there; nothing is then left changed.
bool TerminalOpen(int inFd, int outFd, const char* termName);
bool TerminalIsOpen();
bool TerminalIsSuspended();
int TerminalInputFd();
int TerminalOutputFd();
// Draws what changed.
void TerminalDraw();
// Takes every key waiting at the terminal into the BIOS keyboard queue.
void TerminalReadKeys();
void TerminalSuspend();
void TerminalResume();
// Ends curses. keepScreen: the last screen stays in view with the cursor
// below it; otherwise the terminal is only put back.
void TerminalClose(bool keepScreen);
// The last resort on a fatal signal: only async-signal-safe calls.
void TerminalEmergencyRestore();

}  // namespace doorkit::internal
