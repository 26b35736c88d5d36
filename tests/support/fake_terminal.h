#pragma once
// A caller's terminal on the fake line, for the start-up question: it
// counts the columns of what the door sends (a character a column, in UTF-8
// or in code page 437), answers ESC [6n with where its cursor is, and
// follows ESC [row;colH. A silent one answers nothing.
#include <functional>
#include <string>

#include "platform/line/fake_line.h"

class FakeTerminal {
 public:
  enum class Kind { Utf8, Cp437, Silent };
  FakeTerminal(FakeLine& line, Kind kind, int row = 1, int col = 1) : line_(line), kind_(kind), Row(row), Col(col) {
    line_.OnTransmit = [this](uint8_t c) { Take(c); };
  }
  ~FakeTerminal() { line_.OnTransmit = nullptr; }

  // Runs before the answer to question n (from 1): the caller typing.
  std::function<void(int n)> BeforeAnswer;

 private:
  void Take(uint8_t c);
  void Sequence();

  FakeLine& line_;
  Kind kind_;
  std::string sequence_;

 public:
  int Row, Col;
  int Questions = 0;
};
