#pragma once
// The sysop console: the cell screen drawn on the terminal the door runs on
// and the terminal's keys turned into PC keys. Without a terminal, or when
// the terminal is the caller's line, the door runs headless and writes the
// text of its final local screen to standard error when it ends.
void ConsoleStart();
// Draws the cells that changed; rate-limited unless forced. The kit calls it
// before every wait for a key.
void ConsoleRefresh(bool force = false);
// Hands the terminal to a child program in its normal mode, and takes it back.
void ConsoleSuspend();
void ConsoleResume();
// Puts the terminal back as it was; the last screen stays visible.
void ConsoleStop();
bool ConsoleIsHeadless();
// Tells the console which descriptor is the caller's line, so that a line on
// the terminal itself makes the console headless.
void ConsoleNoteLineDescriptor(int fd);
