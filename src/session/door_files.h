#pragma once
// The door's own files that its configuration names (a quiz's result file,
// say): where a name as written there is opened.
#include <string>

namespace doorkit::internal {

// A Remote Access node starts the door in the node's directory, so a name
// without a directory is the current directory's, as it always was. Other
// hosts start it in a directory of their own (the BBS's, one shared by all
// nodes), so there it is the door's own directory's, beside the program.
// A name with a drive or from the root stays as written.
std::string DoorFilePath(const std::string& name);
// The same as a complete Linux path, for a message that must tell the
// sysop which file it was.
std::string DoorFileShownPath(const std::string& name);

}  // namespace doorkit::internal
