#pragma once
// Display files: NAME.AVT, NAME.ANS or NAME.ASC, whichever suits the
// caller's terminal, the name matched in any letter case and a SAUCE
// record left out, looked for in the language's, the door's, the current
// and the BBS's text directories, shown with page prompts.
#include <string>

namespace doorkit {

enum class DisplayResult {
  Done,      // shown to its end, or stopped by a hot key
  NotFound,  // no such file for this caller: the door shows its own text
  NoKey,     // hot keys were given and none was pressed
};

// Shows the display file name (no extension). A hot key pressed stops
// it; WaitHotKey then gives the key. pause: 0 prompts at the end of each
// page as the caller's settings say, 1 never. A file that cannot be read
// ends the call as a run-time error.
DisplayResult DisplayFile(const std::string& name, const std::string& hotKeys = "", int pause = 0);
// The hot keys in force for display codes and the next display.
void SetHotKeys(const std::string& keys);
// A hot key stopped the last display.
bool HotKeyPressed();
// The hot key pressed during the display, or the next one typed.
char WaitHotKey();

}  // namespace doorkit
