#pragma once
// A file the door rewrites is written anew as a whole, so that whoever reads
// it after a failure (the BBS, the next call) finds the old text or the new
// one, never a mix of both or a file cut short.
#include <string>
#include <string_view>

namespace doorkit::internal {

struct FileOutcome {
  int DosError = 0;       // 0, or the number the runtime reports
  int Cause = 0;          // the errno of the failure
  std::string LinuxPath;  // the file as Linux names it
  bool Failed() const { return DosError != 0; }
};

// Writes bytes into a new file beside the one path names (its name followed
// by ".<pid>.new", in the same directory), syncs it, gives it the old
// file's permission bits and owner where it may, and renames it over the
// old one. A symlink under the name is replaced itself: its target is never
// written. A short write counts as a full disk.
//
// heldFd, when given, is the old file as the caller holds it open for
// writing (under its sharing lock). A directory the door may not create in
// (a node directory whose files alone are writable) then gets the file
// written in place instead, as long as the name is the file itself and
// not a symlink: the old way, which such a node was set up for.
FileOutcome ReplaceFileWhole(const std::string& dosPath, std::string_view bytes, int heldFd = -1);

}  // namespace doorkit::internal
