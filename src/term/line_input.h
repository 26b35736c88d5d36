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

}  // namespace doorkit::internal
