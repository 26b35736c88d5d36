#pragma once
// The sysop console: the cell screen drawn on the terminal the door runs on
// and the terminal's keys turned into PC keys. Without a terminal, or when
// the terminal is the caller's line, or with DOOR_CONSOLE=headless in the
// environment, the door runs headless and writes the text of its final
// local screen to standard error when it ends (unless standard error is
// the caller's line: then nowhere).

namespace doorkit::internal {

void ConsoleStart();
// The same on a given terminal (tests use a pseudo-terminal); termName
// nullptr means $TERM. False, and headless, when curses cannot run there.
// A terminal a host may have made for its caller (TerminalIsHostMade) is
// not touched yet: false, and the console waits for ConsoleTerminalIsSysops.
bool ConsoleStartOn(int inFd, int outFd, const char* termName = nullptr);
// Whose the terminal the console waits on is, once the session knows: the
// sysop's (the console starts there now) or the host's, which carries the
// caller (headless, and nothing is ever written there, standard error
// included). Nothing happens when the console is not waiting. A door that
// ends while the console still waits counts the terminal as the host's.
void ConsoleTerminalIsSysops(bool sysops);
// Draws the cells that changed; rate-limited unless forced. The console
// also draws before every wait of the door.
void ConsoleRefresh(bool force = false);
// Hands the terminal to a child program in its normal mode, and takes it
// back, drawing the whole screen again.
void ConsoleSuspend();
void ConsoleResume();
// Puts the terminal back as it was; the last screen stays visible.
void ConsoleStop();
bool ConsoleIsHeadless();
// Tells the console which descriptor is the caller's line, so that a line on
// the terminal itself makes the console headless (ending curses if it had
// started). Call it before changing the line's terminal modes: ending
// curses puts back the modes the terminal had when the console started.
// The line driver tells it through NoteStandardLine (standard_line_calls.h).
void ConsoleNoteLineDescriptor(int fd);

}  // namespace doorkit::internal
