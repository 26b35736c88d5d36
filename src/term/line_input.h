#pragma once
// The line editor: one line typed into a field of fixed width, with a fill
// character, cursor moves, insert and overwrite, and word moves.
#include <cstdint>
#include <string>

#include "term/char_sets.h"
#include "term/line_edit.h"

namespace doorkit::internal {

extern LineInputSettings LineEditor;

uint8_t LineInput(std::string& text, uint8_t maxLength, const CharSet& accepted, const CharSet& exitCodes,
                  char fill);
// The same editor over a field already drawn, the cursor standing at place
// pos of text: nothing is drawn first, the first key does not clear the
// text and LineEditor's cursor choice is not applied (its insert mode is).
// When it ends, pos is where the cursor stood. For a field edited a key or
// a part at a time (a masked field's runs).
uint8_t LineInputAt(std::string& text, uint8_t& pos, uint8_t maxLength, const CharSet& accepted,
                    const CharSet& exitCodes, char fill);

}  // namespace doorkit::internal
