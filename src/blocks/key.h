#pragma once
// Keys by name (doorkit/blocks.h). GetKey hands an extended key over as 0
// and then its PC scan code, so every door that wants an arrow would decode
// that pair itself; ReadKey does it once, for the caller's keys and the
// sysop's alike.
#include <cstdint>

#include "doorkit/blocks.h"

namespace doorkit::internal {

using doorkit::CharKey;
using doorkit::FunctionKey;
using doorkit::IsCharKey;
using doorkit::Key;
using doorkit::KeyChar;
using doorkit::ReadKey;

// The key an extended key's scan code stands for.
Key KeyOfScanCode(uint8_t scan);

}  // namespace doorkit::internal
