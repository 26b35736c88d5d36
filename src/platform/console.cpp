/*
 * Keeps only a started flag and draws nothing; ConsoleStop writes the screen's text to standard
 * error.
 */
#include "platform/console.h"

#include <cstdio>

#include "platform/screen.h"

// Headless until the terminal console exists.
namespace {
bool started = false;
}

void ConsoleStart() { started = true; }
void ConsoleRefresh(bool) {}
void ConsoleSuspend() {}
void ConsoleResume() {}
void ConsoleStop() {
  if (!started) return;
  // Cleared before the write, so a second stop prints nothing.
  started = false;
  std::string text = ScreenText();
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}
bool ConsoleIsHeadless() { return true; }
void ConsoleNoteLineDescriptor(int) {}
