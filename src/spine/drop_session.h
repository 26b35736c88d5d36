#pragma once
// A session opened from another BBS package's drop file instead of Remote
// Access's own files: the drop file fills the same session record, and
// what it does not give keeps the kit's built-in defaults.
#include <string>

#include "platform/dos/file_replace.h"
#include "session/drop_file.h"
#include "session/exit_codes.h"

namespace doorkit::internal {

struct DropSessionState {
  DropFile File;  // as read at start-up, or made up for a door with no BBS
  bool Standalone = false;  // -STANDALONE: no host behind the door
};
extern DropSessionState DropSession;

// Finds the drop file (the command line's -D, else the node directory
// unless EXITINFO.BBS is there) and reads it; true when there is one. One that cannot be used ends the door:
// a message naming the file, the line and the value, a log line, exit code
// DropFileUnusable.
bool FindDropFileHost();
constexpr int DropFileUnusable = DoorExit::DropFileUnusable;
// Ends the door over a drop file it cannot use, the reason on the local
// screen and in the log.
[[noreturn]] void RefuseDropFile(const std::string& text);
// A session for a door with no BBS behind it (-STANDALONE): a caller of
// its own (-NAME, else a guest) with -TIMELEFT minutes, on a node no other
// such door holds (-N fixes one), the log beside the program (or -LOG);
// no host file is looked for and nothing is handed back. It takes the
// place of a drop file: LoadDropFileSession fills the record from it.
void OpenStandaloneSession();
// Fills the session record from the drop file, and the command line's
// overrides (-N, -TIMELEFT, -L) over it.
void LoadDropFileSession();
// Hands the call's end back where the host reads it: DOOR.SYS's security
// and time left, the file replaced whole. DOOR32.SYS and DORINFOx.DEF are
// never changed. What failed, if anything, for the caller to say.
FileOutcome WriteBackDropFile();

}  // namespace doorkit::internal
