#pragma once
// Formatted printing with colour tags (doorkit/print.h); the tags are read
// by blocks/print_format.h.
#include "doorkit/print.h"

namespace doorkit::internal {

using doorkit::Print;
using doorkit::PrintFormatted;
using doorkit::PrintLn;

}  // namespace doorkit::internal
