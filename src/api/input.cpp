// Keys and the line editor.
#include "doorkit/input.h"

#include <algorithm>

#include "input/keys.h"
#include "term/char_sets.h"
#include "term/line_input.h"

namespace doorkit {

bool KeyReady() { return internal::KeyReady(); }
char GetKey() { return internal::GetKey(); }
char GetKeyIn(const std::string& allowed) { return internal::GetKeyIn(allowed); }
void FlushKeys() { internal::FlushKeys(); }

CharSet CharRange(uint8_t first, uint8_t last) { return internal::CharRange(first, last); }
CharSet CharsOf(const std::string& chars) { return internal::CharsOf(chars); }

// Replaces all three settings together, and they hold for later inputs too. To change just one,
// take LineEditor(), alter it and pass it back.
void SetLineEditor(const LineEditorOptions& options) {
  internal::LineEditor = {options.ClearOnFirstKey, options.CursorAtEnd, options.InsertMode};
}

// Gives a copy, so changing it has no effect until SetLineEditor gets it.
LineEditorOptions LineEditor() {
  const internal::LineInputSettings& now = internal::LineEditor;
  return {now.ClearOnFirstKey, now.CursorAtEnd, now.InsertMode};
}

// The length is clamped before it becomes a byte: 0 gives 1, and 300 gives 255 where a bare cast
// would give 44.
char LineInput(std::string& text, int maxLength, const CharSet& accepted, const CharSet& exitKeys, char fill) {
  const auto length = static_cast<uint8_t>(std::clamp(maxLength, 1, 255));
  return static_cast<char>(internal::LineInput(text, length, accepted, exitKeys, fill));
}

}  // namespace doorkit
