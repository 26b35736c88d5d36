/*
 * Plays the caller's end of the fake line: printable bytes move the column, escape sequences
 * collect until their final byte, and a cursor question is answered by typing the position back.
 */
#include "support/fake_terminal.h"

#include <cstdio>

void FakeTerminal::Take(uint8_t c) {
  if (!sequence_.empty() || c == 0x1b) {
    sequence_ += static_cast<char>(c);
    // The size test keeps the [ after ESC, itself within 0x40-0x7e, from ending the sequence.
    if (sequence_.size() > 2 && c >= 0x40 && c <= 0x7e) {
      Sequence();
      sequence_.clear();
    }
    return;
  }
  if (c == '\r') Col = 1;
  // A UTF-8 terminal draws a character at its lead byte only.
  else if (c >= 0x20 && !(kind_ == Kind::Utf8 && (c & 0xC0) == 0x80)) ++Col;
}

void FakeTerminal::Sequence() {
  if (sequence_ == "\x1b[6n") {
    ++Questions;
    if (BeforeAnswer) BeforeAnswer(Questions);
    if (kind_ != Kind::Silent) line_.Type("\x1b[" + std::to_string(Row) + ";" + std::to_string(Col) + "R");
  } else if (sequence_.back() == 'H') {
    std::sscanf(sequence_.c_str(), "\x1b[%d;%dH", &Row, &Col);
  }
}
