#pragma once
// A password field (doorkit/blocks.h): the line editor with every
// character shown as '*' (or the echo given).
#include "doorkit/blocks.h"

namespace doorkit::internal {

using doorkit::PasswordLineInput;

}  // namespace doorkit::internal
