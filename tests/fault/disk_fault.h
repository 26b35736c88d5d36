#pragma once
// A door run over a failing disk: the fault shim (door_fault_shim.c, loaded
// with LD_PRELOAD) fails, cuts short or slows the door's operations on one
// file and notes each fault it did in a report file, so a test can tell a
// fault the door met from one it never reached.
#include <string>
#include <vector>

#include "support/door_process.h"

// What goes wrong, in the shim's terms.
struct DiskFault {
  std::string Kind;  // eio, enospc, short, erofs, eacces, slowtrunc, stall
  std::string Op;    // empty: the kind's own; else write, fsync, truncate, rename, create, open, close
  int After = 1;     // the first matching operation that goes wrong
  int DelayMs = -1;  // slowtrunc's and stall's wait; -1: the shim's own
};

// What strerror says for the fault a door is to report; a short write
// leaves the disk full.
std::string CauseOf(const DiskFault& fault);

class FaultedDoor {
 public:
  // file: the Linux path of the file the fault is on; report: where the
  // shim notes its faults (outside that file's name), a file several doors
  // may share and that is only ever appended to.
  FaultedDoor(DoorProcess& door, const std::string& file, const DiskFault& fault, const std::string& report);
  // The faults done so far, one "<op> <kind> <path>" a line.
  std::vector<std::string> Done() const;
  bool Hit() const { return !Done().empty(); }

 private:
  std::string report_;
};

// Whether a door's final local screen (its standard error when headless)
// shows the text, also where the screen broke it over rows: blanks and
// row ends count for nothing.
bool ScreenShows(const std::string& screen, const std::string& text);
// Whether some line ends with the text (a log line after its time stamp and
// node).
bool SomeLineEndsWith(const std::vector<std::string>& lines, const std::string& text);
// The lines, for a failure's message.
std::string Joined(const std::vector<std::string>& lines);
// Names in a directory that begin with `name` (letter case ignored) other
// than the name itself: copies a writer left beside the file.
std::vector<std::string> CopiesBeside(const std::string& dir, const std::string& name);
