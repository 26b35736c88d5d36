#pragma once
// Which file a display name stands for: the candidates in the order they
// are tried, and the search over them.
#include <string>
#include <vector>

#include "platform/dos/dos_files.h"

namespace doorkit::internal {

struct DisplayCandidate {
  std::string Path;
  bool IfNoneYet = false;  // tried only while no earlier try found a file
};

struct DisplayPlaces {
  bool Ansi = false, Avatar = false, Rip = false;
  std::string LanguageDir;  // the language's display-file directory
  std::string ProgramDir;   // ends in a separator
  std::string TextDir;      // the host's text-file directory
};

// The caller's terminal and the four directories, from the session, the
// language record and the host's configuration.
DisplayPlaces CurrentDisplayPlaces();
std::vector<DisplayCandidate> DisplayCandidates(const std::string& name, const DisplayPlaces& places);
// Opens the file for `name` into `file`; false when none opened. Every try
// replaces what an earlier one found, whether or not it succeeds.
bool OpenDisplayFile(const std::string& name, const DisplayPlaces& places, DosFile& file);

}  // namespace doorkit::internal
