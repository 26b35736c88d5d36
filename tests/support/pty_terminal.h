#pragma once
// A terminal on a pseudo-terminal, for the console to draw on: what arrives
// on its side is read by libvterm, so what the sysop would see can be looked
// at cell by cell, and keys are typed as a terminal sends them (ESC and a
// letter for an Alt key). It serves the console in the test process, and a
// door started as a process that takes it as its controlling terminal.
#include <vterm.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>

class DoorProcess;

class PtyTerminal {
 public:
  PtyTerminal(int rows = 25, int cols = 80);
  ~PtyTerminal();
  PtyTerminal(const PtyTerminal&) = delete;
  PtyTerminal& operator=(const PtyTerminal&) = delete;

  // The curses entry the console is started with; it ships with ncurses.
  static constexpr const char* TermName = "tmux-256color";

  int Slave() const { return slave_; }
  // Makes this terminal the door's controlling terminal and its standard
  // input and output, before the door is started.
  void AttachTo(DoorProcess& door);
  void Type(const std::string& bytes);
  void Resize(int rows, int cols);
  // Whether the terminal is in its normal (canonical, echoing) mode.
  bool InNormalMode() const;
  // Everything that has arrived so far.
  std::string Received();

  // Feeds what has arrived to the emulator until pred holds; the time limit
  // is only a safety net. The screen is read only from the calling thread.
  template <class Pred>
  bool SyncUntil(Pred pred, std::chrono::milliseconds limit = std::chrono::milliseconds(5000)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
      Sync();
      if (pred()) return true;
      if (std::chrono::steady_clock::now() > end) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  // Feeds what has arrived to the emulator.
  void Sync();

  VTermScreenCell CellAt(int row, int col);  // 0-based
  char32_t GlyphAt(int row, int col) { return CellAt(row, col).chars[0]; }
  // A row in code page 437 ('?' for a glyph it has not), trailing blanks
  // dropped.
  std::string RowText(int row, int cols = 80);
  // Whether some row holds the text (code page 437), and all rows for a
  // failure's message; both after a Sync.
  bool Shows(const std::string& text);
  std::string Screen();
  VTermPos Cursor();

 private:
  void ReadLoop();
  int rows_, cols_;
  int master_ = -1, slave_ = -1;
  VTerm* vt_ = nullptr;
  VTermScreen* vs_ = nullptr;
  std::thread reader_;
  std::atomic<bool> running_{true};
  std::mutex mutex_;  // guards raw_, which the reader appends to
  std::string raw_;
  size_t fed_ = 0;
};
