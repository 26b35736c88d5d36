#pragma once
// The caller's terminal in a test: libvterm fed with what the door sent,
// so that the caller's screen can be compared with the local one whatever
// cursor sequences the door chose.
#include <vterm.h>

#include <string>

class CallerScreen {
 public:
  CallerScreen() : vt_(vterm_new(25, 80)) {
    vterm_set_utf8(vt_, 1);
    screen_ = vterm_obtain_screen(vt_);
    vterm_screen_reset(screen_, 1);
  }
  ~CallerScreen() { vterm_free(vt_); }
  CallerScreen(const CallerScreen&) = delete;
  CallerScreen& operator=(const CallerScreen&) = delete;

  // ASCII only: the tests keep to it, so no code page conversion is needed.
  void Feed(const std::string& bytes) { vterm_input_write(vt_, bytes.data(), bytes.size()); }

  // Row y (1-25), trailing blanks dropped.
  std::string Row(int y) const {
    std::string s;
    for (int x = 0; x < 80; ++x) {
      VTermScreenCell cell{};
      vterm_screen_get_cell(screen_, VTermPos{y - 1, x}, &cell);
      s += cell.chars[0] ? static_cast<char>(cell.chars[0]) : ' ';
    }
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  }
  // The cursor column (1-80).
  int CursorX() const {
    VTermPos pos{};
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
    return pos.col + 1;
  }

 private:
  VTerm* vt_;
  VTermScreen* screen_;
};
