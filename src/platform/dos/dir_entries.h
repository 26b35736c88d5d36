#pragma once
// What the door has seen of the directories it looks names up in, kept for
// the run, so a path's components are not looked up on disk again for each
// open: one directory read per directory, and none for a name already seen.
//
// Other nodes and programs change the same directories meanwhile, so the
// file system stays the judge: a name that is not known exactly is always
// looked for on disk (an exact match first), a name seen nowhere sends the
// directory to be read again, and the caller of a lookup answered from what
// was seen before looks again afresh when its use of the path finds nothing.
#include <string>

namespace doorkit::internal {

enum class EntryBasis {
  Seen,     // from what was seen before: may be out of date
  Disk,     // the directory was just seen on disk (and the entry, when found)
  Nothing,  // no such entry, and the directory could not be read
};

struct DirEntry {
  std::string Name;  // the entry's own name, or the name as given when there is none
  EntryBasis Basis = EntryBasis::Nothing;
};

// The entry of dir named `name`: an exact match first, then the first
// entry equal to it without regard to case. `fresh`: nothing seen before
// counts, as for a file about to be created, which keeps its name as given
// unless an entry of that name (in any case) is there now.
DirEntry FindDirEntry(const std::string& dir, const std::string& name, bool fresh = false);

// The door made or removed the entry itself.
void NoteDirEntry(const std::string& dir, const std::string& name);
void DropDirEntry(const std::string& dir, const std::string& name);
// Everything seen is forgotten: after a change of the current directory
// (relative directories mean another one then), or when a path found from
// it led nowhere.
void ForgetDirEntries();

}  // namespace doorkit::internal
