#pragma once
// Writing to the caller and the local screen at once, in the caller's
// terminal language (ANSI, AVATAR or plain text, as the BBS says).
//
//   Write(a, b, ...)             texts, characters and numbers, in one write
//   WriteLn(a, b, ...)           the same, then CR LF
//   LocalOnlyWriteLn(a, ...)     a line for the sysop's screen only
//   DoorTextColor(c)             foreground 0-15, +128 blinks
//   DoorTextBackground(c)        background 0-7
//   DoorHighVideo(), DoorLowVideo()  the bright and the normal foreground
//   DoorGotoXY(x, y)             the cursor to column x, row y (both from 1)
//   DoorClrScr(), DoorClrEol()   clears the screen, or the line from the cursor
//   CrtWhereX(), CrtWhereY()     where the cursor is
//
// Texts are code page 437 bytes; they may carry the BBS's colour codes
// (`F, `B and the like), which the kit turns into the caller's sequences.
#include "platform/pc/screen.h"
#include "platform/pc/text_device.h"
#include "term/terminal.h"

// The names above live in the kit's own namespace for now; a door reaches
// them as doorkit::Name (or with `using namespace doorkit;`).
namespace doorkit {
using namespace internal;
}  // namespace doorkit
