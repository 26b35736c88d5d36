#pragma once
// A password field: the line editor with every character shown as '*' (or
// the echo given), so neither the sysop's screen nor anyone watching the
// caller's reads what is typed. Editing keys work as in any field.
#include <cstdint>
#include <string>

namespace doorkit::internal {

// Edits text in a field of maxLength characters at the cursor, any
// printable character accepted; ends on Enter or Esc and returns which (13
// or 27). text starts as given (shown as echo characters) and holds what
// was typed; the first key typed clears it, as in any field.
uint8_t PasswordLineInput(std::string& text, uint8_t maxLength, char echo = '*', char fill = ' ');

}  // namespace doorkit::internal
