#pragma once
// The bytes of the AVATAR terminal language: the three that start a
// command, and the command bytes that follow ^V. The filter that carries
// commands out and the sequences the kit sends both spell them from here.
#include <cstdint>
#include <initializer_list>
#include <string>

namespace doorkit::internal {

namespace Avatar {

constexpr uint8_t ClearScreen = 0x0C;  // ^L: clear the screen in colour 3
constexpr uint8_t Lead = 0x16;         // ^V: a video command follows
constexpr uint8_t Repeat = 0x19;       // ^Y c n: character c n times

// The byte after ^V, and the argument bytes each takes.
constexpr uint8_t SetAttr = 0x01;        // attribute
constexpr uint8_t Blink = 0x02;
constexpr uint8_t Up = 0x03;
constexpr uint8_t Down = 0x04;
constexpr uint8_t Left = 0x05;
constexpr uint8_t Right = 0x06;
constexpr uint8_t ClearEol = 0x07;
constexpr uint8_t Goto = 0x08;           // row, column
constexpr uint8_t InsertOn = 0x09;
constexpr uint8_t ScrollUp = 0x0A;       // lines, top, left, bottom, right
constexpr uint8_t ScrollDown = 0x0B;     // lines, top, left, bottom, right
constexpr uint8_t ClearArea = 0x0C;      // attribute, rows, columns
constexpr uint8_t FillArea = 0x0D;       // attribute, character, rows, columns
constexpr uint8_t DeleteChar = 0x0E;
constexpr uint8_t RepeatPattern = 0x19;  // n, n characters, count

// True for a byte that begins a command; any other byte is plain text.
constexpr bool StartsCommand(uint8_t c) { return c == ClearScreen || c == Lead || c == Repeat; }

// ^V, the command byte and its arguments, as sent.
inline std::string Command(uint8_t command, std::initializer_list<uint8_t> args = {}) {
  std::string s{static_cast<char>(Lead), static_cast<char>(command)};
  for (uint8_t a : args) s += static_cast<char>(a);
  return s;
}

}  // namespace Avatar

}  // namespace doorkit::internal
