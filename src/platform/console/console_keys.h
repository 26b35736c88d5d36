#pragma once
// The sysop's terminal keys turned into PC keys (character, scan code).
// ncurses reads the terminal and names its function keys; this decoder
// takes what ncurses hands over, one event at a time, and knows nothing of
// descriptors, so it can be tried without a terminal.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/pc/keyboard.h"

namespace doorkit::internal {

// One result of ncurses' wget_wch: a key code (KEY_F(1), KEY_UP, ...) or a
// character (Unicode, after the locale's decoding).
struct TermKeyEvent {
  bool IsKeyCode = false;
  int32_t Code = 0;
};
inline TermKeyEvent TermChar(char32_t c) { return {false, static_cast<int32_t>(c)}; }
inline TermKeyEvent TermKeyCode(int code) { return {true, code}; }

class ConsoleKeyDecoder {
 public:
  ConsoleKeyDecoder();
  // Terminals name some keys only in terminfo's extended capabilities
  // (kLFT5 is Ctrl-Left); ncurses gives each a key code at run time.
  // Returns false for a name the decoder does not know.
  bool BindExtendedKey(const std::string& capName, int code);
  // The extended capability names the decoder knows.
  static std::vector<std::string> ExtendedKeyNames();

  // Decodes one event; finished keys are appended to out. An ESC is held
  // back, since the event after it may make an Alt key of it.
  void Feed(TermKeyEvent event, std::vector<BiosKey>& out);
  // Nothing more is waiting: an ESC held back is a plain ESC.
  void Idle(std::vector<BiosKey>& out);

 private:
  struct Entry {
    BiosKey Plain;
    uint8_t AltScan = 0;  // 0: no Alt form; ESC then the key
  };
  void Emit(TermKeyEvent event, bool alt, std::vector<BiosKey>& out) const;
  std::unordered_map<int32_t, Entry> codes_;
  bool escHeld_ = false;
};

// Byte sequences that terminals send for keys whether or not their terminfo
// entry says so (cursor keys in both their forms, the VT220 function keys,
// xterm's modified keys). ncurses learns those it does not already know.
// A sequence names a key code, or an extended capability (Code 0).
struct KeySequence {
  const char* Bytes;
  int Code;
  const char* ExtendedName;
};
const std::vector<KeySequence>& CommonKeySequences();

// Decodes a whole sequence of events, as if they were all waiting at once.
std::vector<BiosKey> DecodeTermKeys(const std::vector<TermKeyEvent>& events,
                                    const ConsoleKeyDecoder& decoder = ConsoleKeyDecoder());

}  // namespace doorkit::internal
