/*
 * Runs the line editor with its settings in force, except for the echo character.
 */
#include "blocks/password_input.h"

#include "blocks/editor_settings_scope.h"
#include "term/char_sets.h"
#include "term/line_input.h"

namespace doorkit {
using namespace internal;

uint8_t PasswordLineInput(std::string& text, uint8_t maxLength, char echo, char fill) {
  LineInputSettings settings = LineEditor;
  settings.EchoChar = echo;
  // Puts the previous settings back on return, so later fields echo as before.
  EditorSettingsScope scope(settings);
  return LineInput(text, maxLength, CharRange(32, 255), CharsOf("\r\x1b"), fill);
}

}  // namespace doorkit

