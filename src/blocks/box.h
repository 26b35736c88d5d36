#pragma once
// A box of code page 437 line characters (doorkit/blocks.h), single or
// double, drawn on both screens with its inside cleared.
#include "doorkit/blocks.h"

namespace doorkit::internal {

using doorkit::BoxStyle;
using doorkit::DrawBox;

}  // namespace doorkit::internal
