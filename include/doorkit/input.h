#pragma once
// Keys from the caller and from the sysop's keyboard, which the door reads
// as one stream. While the door waits, the kit keeps the line, the time,
// the inactivity timer and the sysop's keys served.
//
//   KeyReady()                  a key is waiting
//   GetKey()                    the next key, waiting for one
//   GetKeyIn(allowed)           the next key that is one of allowed (letters in either case)
//   FlushKeys()                 throws away keys typed ahead
//   LineInput(text, max, accepted, exitKeys, fill)
//                               edits text in a field of max characters at the cursor; returns
//                               the key that ended it (one of exitKeys, e.g. 13 for Enter)
//   CharRange(first, last), CharsOf("...")  the character sets LineInput takes
//   LineEditor                  how LineInput starts: ClearOnFirstKey, CursorAtEnd, InsertMode
#include "input/keys.h"
#include "term/line_input.h"

// The names above live in the kit's own namespace for now; a door reaches
// them as doorkit::Name (or with `using namespace doorkit;`).
namespace doorkit {
using namespace internal;
}  // namespace doorkit
