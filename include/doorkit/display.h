#pragma once
/// @file
/// Display files: NAME.AVT, NAME.ANS or NAME.ASC, whichever suits the
/// caller's terminal, the name matched in any letter case and a SAUCE
/// record left out, looked for in the language's, the door's, the current
/// and the BBS's text directories.
#include <string>

namespace doorkit {

/// How a display file's showing ended.
enum class DisplayResult {
  Shown,       ///< shown to its end, no key typed
  NotFound,    ///< no such file for this caller: the door shows its own text
  Stopped,     ///< the caller answered No at a page prompt
  KeyPressed,  ///< a key ended or followed the display: DisplayOutcome::Key
};

/// What DisplayFile came to, and the key that stopped it.
struct DisplayOutcome {
  DisplayResult Result = DisplayResult::Shown;  ///< how the display ended
  char Key = 0;  ///< with KeyPressed: the key
  /// Whether the display ended as result says.
  bool operator==(DisplayResult result) const { return Result == result; }
};

/// Shows the display file name (no extension), expanding its display codes.
/// A key of hotKeys typed during the display stops it at once and is the
/// outcome's Key; without hot keys, a key typed during the display is read
/// once it has been shown. Keys typed ahead are then thrown away. pause 0
/// shows the file without stopping; any other value asks the BBS's
/// "continue?" prompt at the end of each of the caller's screens. A file
/// that is there but cannot be read ends the call as a run-time error.
///
///   if (DisplayFile("TITLE") == DisplayResult::NotFound) WriteLn("The title screen");
DisplayOutcome DisplayFile(const std::string& name, const std::string& hotKeys = "", int pause = 0);
/// The hot keys in force for what is written next (a display file's text,
/// or the door's own): HotKeyPressed stops it.
void SetHotKeys(const std::string& keys);
/// With no hot keys set, whether any key is waiting; else whether one of
/// them was typed (other keys are read and dropped). The key stays to be
/// read.
bool HotKeyPressed();
/// Waits until HotKeyPressed, then gives that key and clears the hot keys.
char WaitHotKey();

}  // namespace doorkit
