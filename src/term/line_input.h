#pragma once
// The line editor: one line typed into a field of fixed width, with a fill
// character, cursor moves, insert and overwrite, and word moves.
#include <bitset>
#include <cstdint>
#include <string>

using CharSet = std::bitset<256>;
CharSet CharRange(uint8_t first, uint8_t last);
CharSet CharsOf(const std::string& chars);

struct LineInputSettings {
  bool ClearOnFirstKey = true;
  bool CursorAtEnd = true;
  bool InsertMode = true;
};
extern LineInputSettings LineEditor;

uint8_t LineInput(std::string& text, uint8_t maxLength, const CharSet& accepted, const CharSet& exitCodes,
                  char fill);
