#pragma once
// A pause: a prompt, any key, and the prompt gone again, so the screen
// below it reads as if it had never been there.
#include <string>

#include "blocks/key.h"

namespace doorkit::internal {

inline constexpr const char* DefaultPausePrompt = "Press any key to continue";

// Writes prompt at the cursor in the door's colour, waits for a key and
// rubs the prompt out, leaving the cursor where the prompt began. The
// prompt is to fit on the rest of the row. Returns the key pressed.
Key Pause(const std::string& prompt = DefaultPausePrompt);

}  // namespace doorkit::internal
