#pragma once
// Starting a program the way DOS load-and-execute does: the program file as
// named, its parameter text already split into words, no shell in between.
#include <string>
#include <vector>

namespace doorkit::internal {

// Runs the program and waits for it. Returns its exit status, or -1 when it
// could not be started. Descriptors 0-2 and those in keepOpen are inherited.
int RunProgram(const std::string& program, const std::vector<std::string>& args,
               const std::vector<int>& keepOpen = {});

// The program's own path: argv[0] made absolute, searched along PATH when it
// has no slash; a symlink is not followed, so one binary can be linked into
// several door directories.
std::string ProgramPathFrom(const char* argv0);
extern std::string ProgramPath;  // set by the entry point (RunDoor)

// The door's own directory, ending in a separator: the directory of the
// path it was started by, where a sysop puts the door's files (or a link
// to the one installed program). A program started as it lies in an
// installation, in a `bin` directory with `../share/<its name>/` beside
// it, has no door directory of its own there: it takes that share
// directory, where its installed sample files are.
std::string OwnDirectoryOf(const std::string& programPath);

}  // namespace doorkit::internal
