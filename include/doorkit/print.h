#pragma once
// Formatted printing with named colours ({fmt} format strings):
//
//   Print(format, args...)    "`yellow`{}`lightgray` scored {} points", name, score
//   PrintLn(format, args...)  the same, then CR LF
//
// Colour tags sit between backquotes: "`yellow`" the foreground, "`white on
// blue`" both, "``" one backquote; the names are black, blue, green, cyan,
// red, magenta, brown, lightgray, darkgray, lightblue, lightgreen,
// lightcyan, lightred, lightmagenta, yellow, white. The text is written as
// it stands: the kit's display codes in it are shown, not acted on.
#include "blocks/print.h"
namespace doorkit {
using namespace internal;
}  // namespace doorkit
