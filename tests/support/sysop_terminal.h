#pragma once
// The sysop's terminal for a door started as a process: a pseudo-terminal
// of 80 x 25 that becomes the door's controlling terminal and its standard
// input and output, so the door runs its real console on it. What the door
// draws is read back through libvterm; keys are typed as a terminal sends
// them (ESC and a letter for an Alt key).
#include <atomic>
#include <mutex>
#include <string>
#include <thread>

class DoorProcess;

class SysopTerminal {
 public:
  SysopTerminal();
  ~SysopTerminal();
  SysopTerminal(const SysopTerminal&) = delete;
  SysopTerminal& operator=(const SysopTerminal&) = delete;

  // Makes this terminal the door's, before the door is started.
  void AttachTo(DoorProcess& door);
  void Type(const std::string& bytes);
  // Whether some row of the screen holds the text (code page 437).
  bool Shows(const std::string& text);
  // Whether the terminal is back in its normal (canonical, echoing) mode.
  bool InNormalMode() const;
  // The rows as the sysop sees them, in code page 437.
  std::string Screen();

 private:
  void ReadLoop();
  void FeedLocked();
  int master_ = -1, slave_ = -1;
  struct VTerm* vt_ = nullptr;
  std::thread reader_;
  std::atomic<bool> running_{true};
  std::mutex mutex_;
  std::string raw_;
  size_t fed_ = 0;
};
