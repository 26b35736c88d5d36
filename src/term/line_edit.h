#pragma once
// The line editor's decisions, apart from any screen: each key changes the
// text, the cursor and the modes and says what is to be shown, as a list of
// texts to write and cursor moves along the field's row.
#include <cstdint>
#include <string>
#include <vector>

#include "term/char_sets.h"

namespace doorkit::internal {

struct EditEcho {
  enum class Kind : uint8_t { Text, Fill, Move };
  Kind What = Kind::Text;
  std::string Chars;  // Text: written as it stands
  int Count = 0;      // Fill: fill characters; Move: columns, negative to the left
};
using EditEchoes = std::vector<EditEcho>;

// How a field starts: whether the first key typed clears its text, whether
// the cursor starts at its end, and insert or overwrite.
struct LineInputSettings {
  bool ClearOnFirstKey = true;
  bool CursorAtEnd = true;
  bool InsertMode = true;
  // What the field shows for each character of its text: 0 the character
  // itself, anything else that character (a password field's '*').
  char EchoChar = 0;
};

struct LineEdit {
  std::string Text;
  uint8_t MaxLength = 1;
  char Fill = ' ';
  CharSet Accepted;
  CharSet ExitCodes;
  uint8_t Pos = 0;
  bool Insert = true;
  bool ClearPending = true;
  char Echo = 0;  // LineInputSettings::EchoChar
};

namespace EditCode {
constexpr uint8_t Other = 0;
constexpr uint8_t Up = 1;
constexpr uint8_t Down = 2;
constexpr uint8_t ShiftTab = 3;
constexpr uint8_t LeftEdge = 4;
constexpr uint8_t RightEdge = 5;
constexpr uint8_t Full = 6;
}  // namespace EditCode

// The field as it is first drawn. The backquote is taken out of the
// accepted characters while the backquote codes are on, so that a caller
// can never type one.
LineEdit StartLineEdit(const std::string& text, uint8_t maxLength, const CharSet& accepted,
                       const CharSet& exitCodes, char fill, const LineInputSettings& settings,
                       bool backquoteCodes, EditEchoes& echo);
// The whole field as it now stands, drawn from its start, the cursor left
// at its place: for a field that other text has written over.
EditEchoes RedrawnField(const LineEdit& edit);
// One key: an ordinary character, or the scan code of an extended key.
// Returns the code the exit test sees.
uint8_t EditKey(LineEdit& edit, uint8_t key, bool extended, EditEchoes& echo);

}  // namespace doorkit::internal
