#pragma once
// One area of the sysop's chat that typed text goes into, with its word
// wrap. A line chat has one, which both sides share and which flows down
// the door's window, the terminal scrolling it; a split chat has one for
// each side, on rows of its own that it scrolls itself.
#include <cstdint>
#include <string>
#include <vector>

namespace doorkit::internal {

class ChatPane {
 public:
  // Text is written in columns 1 to 79: a full line never makes the
  // terminal wrap, or scroll at the window's bottom, on its own.
  static constexpr size_t Width = 79;

  // A pane that flows from where the cursor stands.
  ChatPane();
  // A pane that keeps to rows top..bottom of the window (from 1), already
  // blank, and starts at its top.
  ChatPane(uint8_t top, uint8_t bottom);

  // A character typed, in attribute attr. At the end of a line the word it
  // ends is carried to the next line whole (a word as long as the line is
  // broken where the line ends).
  void Type(char c, uint8_t attr);
  // Enter: on to the start of the next line.
  void NewLine();
  // Backspace: the last character of the line rubbed out.
  void Rubout();
  // The cursor put back where this pane's typing goes on, after the other
  // pane has written.
  void Resume() const;

 private:
  struct Line {
    std::string Text;
    std::string Attrs;  // one attribute a character
  };

  Line& Current() { return lines_[row_]; }
  void Scroll();
  void WriteLine(const Line& line) const;

  bool placed_;
  uint8_t top_ = 1;
  size_t row_ = 0;           // the line typed into, in lines_
  std::vector<Line> lines_;  // a placed pane's rows; a flowing one's line
};

}  // namespace doorkit::internal
