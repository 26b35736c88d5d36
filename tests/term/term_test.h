#pragma once
// Shared bits of the terminal tests. Byte checks read what reached the fake
// line, so they need the FOSSIL layer's SendString in place.
#include <string>

#include "platform/pc/screen.h"
#include "session/session.h"
#include "support/kit_fixture.h"

// A text from byte values, for sequences full of control characters.
inline std::string B(std::initializer_list<int> bytes) {
  std::string s;
  for (int b : bytes) s += static_cast<char>(b);
  return s;
}

inline std::string Esc(const std::string& rest) { return "\033" + rest; }

// The cursor inside the window, as the door's operations see it.
inline std::pair<int, int> Cursor() { return {CrtWhereX(), CrtWhereY()}; }

// Gives the bottom two rows to the status line, as a status page does.
inline void ShowStatusRows() {
  SetStatusPage(1);
  CrtWindow(1, 1, 80, 23);
}

inline std::string Hex(const std::string& s) {
  static const char* d = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : s) {
    if (!out.empty()) out += ' ';
    out += d[c >> 4];
    out += d[c & 15];
  }
  return out;
}
