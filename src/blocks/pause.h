#pragma once
// A pause (doorkit/blocks.h): a prompt, any key, and the prompt gone again.
#include "blocks/key.h"
#include "doorkit/blocks.h"

namespace doorkit::internal {

using doorkit::DefaultPausePrompt;
using doorkit::Pause;

}  // namespace doorkit::internal
