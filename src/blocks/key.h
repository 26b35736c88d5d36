#pragma once
// Keys by name. GetKey hands an extended key over as 0 and then its PC scan
// code, so every door that wants an arrow would decode that pair itself;
// ReadKey does it once, for the caller's keys and the sysop's alike.
//
// A Key below 256 is the character typed (code page 437): CharKey('y')
// compares with ReadKey()'s result, KeyChar gives it back. The named keys
// that have a character of their own (Enter, Escape, Backspace, Tab) are
// that character.
#include <cstdint>

namespace doorkit::internal {

enum class Key : uint16_t {
  Backspace = 8,
  Tab = 9,
  Enter = 13,
  Escape = 27,
  Up = 256,
  Down,
  Left,
  Right,
  Home,
  End,
  PgUp,
  PgDn,
  Insert,
  Delete,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  // An extended key none of the names above stands for (Alt-X, Shift-Tab,
  // Ctrl-Left, ...).
  OtherExtended,
};

constexpr Key CharKey(char c) { return static_cast<Key>(static_cast<unsigned char>(c)); }
// Whether the key is a character (Enter, Escape, Backspace and Tab are).
constexpr bool IsCharKey(Key k) { return static_cast<uint16_t>(k) < 256; }
// The character of a character key; 0 for any other.
constexpr char KeyChar(Key k) { return IsCharKey(k) ? static_cast<char>(static_cast<uint16_t>(k)) : '\0'; }
// Fn for n = 1-10.
constexpr Key FunctionKey(int n) { return static_cast<Key>(static_cast<uint16_t>(Key::F1) + n - 1); }

// The key an extended key's scan code stands for.
Key KeyOfScanCode(uint8_t scan);

// The next key, waiting for one as GetKey does (the line, the time and the
// sysop's keys stay served meanwhile).
Key ReadKey();

}  // namespace doorkit::internal
