#pragma once
// Display files: NAME.AVT, NAME.ANS or NAME.ASC, whichever suits the
// caller, looked for in the language's, the door's, the current and the
// BBS's text directories, shown with page prompts.
//
//   DisplayFile(name, hotKeys, pause)  shows one; returns DisplayResult::Done, NotFound, or
//                                      NoKey; a hot key pressed stops it
//   SetHotKeys(keys), HotKeyPressed(), WaitHotKey()  the hot keys of a display
#include "texts/display_file.h"

// The names above live in the kit's own namespace for now; a door reaches
// them as doorkit::Name (or with `using namespace doorkit;`).
namespace doorkit {
using namespace internal;
}  // namespace doorkit
