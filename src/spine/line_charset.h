#pragma once
// Which code page the caller's line speaks: chosen once the line is open
// and before the door's first output, from -UTF8, else DOOR_UTF8.
#include <optional>

#include "session/command_line.h"

namespace doorkit::internal {

// The command line wins; an environment value that is not on, off or auto
// counts as not given. Off when neither says.
Utf8Choice LineUtf8Choice(std::optional<Utf8Choice> commandLine, const char* environment);
// Puts the line into UTF-8 when the choice and the session allow it:
// remote, not AVATAR (its codes carry binary bytes), and for auto an ANSI
// terminal that answers as a UTF-8 one.
void ChooseLineCharset();

}  // namespace doorkit::internal
