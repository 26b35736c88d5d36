#include "blocks/chat_pane.h"

#include "blocks/colour_attr.h"
#include "platform/pc/text_device.h"
#include "term/terminal.h"

namespace doorkit::internal {

ChatPane::ChatPane() : placed_(false), lines_(1) {}

ChatPane::ChatPane(uint8_t top, uint8_t bottom)
    : placed_(true), top_(top), lines_(static_cast<size_t>(bottom >= top ? bottom - top + 1 : 1)) {}

void ChatPane::Type(char c, uint8_t attr) {
  Line& line = Current();
  if (line.Text.size() < Width) {
    if (DoorAttr() != attr) SetDoorAttr(attr);
    Write(c);
    line.Text += c;
    line.Attrs += static_cast<char>(attr);
    return;
  }
  if (c == ' ') {
    NewLine();
    return;
  }
  // The word being typed goes to the next line with its colours; a line
  // with no blank to break at is broken where it is full.
  const size_t blank = line.Text.rfind(' ');
  Line carried;
  if (blank != std::string::npos) {
    carried = {line.Text.substr(blank + 1), line.Attrs.substr(blank + 1)};
    const size_t n = carried.Text.size();
    Write(std::string(n, '\b') + std::string(n, ' ') + std::string(n, '\b'));
    line.Text.resize(blank + 1);
    line.Attrs.resize(blank + 1);
  }
  NewLine();
  WriteLine(carried);
  Current() = carried;
  Type(c, attr);
}

void ChatPane::NewLine() {
  if (!placed_) {
    Write("\r\n");
    Current() = {};
    return;
  }
  if (row_ + 1 < lines_.size()) {
    ++row_;
  } else {
    Scroll();
  }
  Resume();
}

void ChatPane::Rubout() {
  Line& line = Current();
  if (line.Text.empty()) return;
  line.Text.pop_back();
  line.Attrs.pop_back();
  Write("\b \b");
}

void ChatPane::Resume() const {
  if (!placed_) return;
  DoorGotoXY(static_cast<uint8_t>(lines_[row_].Text.size() + 1), static_cast<uint8_t>(top_ + row_));
}

// The pane's rows move up one and its last row comes free: each row is
// written again, since a terminal scrolls only whole screens or regions
// that not every caller's terminal knows.
void ChatPane::Scroll() {
  lines_.erase(lines_.begin());
  lines_.emplace_back();
  for (size_t i = 0; i < lines_.size(); ++i) {
    DoorGotoXY(1, static_cast<uint8_t>(top_ + i));
    WriteLine(lines_[i]);
    DoorClrEol();
  }
}

void ChatPane::WriteLine(const Line& line) const {
  for (size_t i = 0; i < line.Text.size();) {
    const char attr = line.Attrs[i];
    size_t end = i;
    while (end < line.Text.size() && line.Attrs[end] == attr) ++end;
    SetDoorAttr(static_cast<uint8_t>(attr));
    Write(line.Text.substr(i, end - i));
    i = end;
  }
}

}  // namespace doorkit::internal
