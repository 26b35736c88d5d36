#pragma once
// A small file read whole without waiting: opened non-blocking, so that a
// pipe or device left under the name cannot hold the reader, and refused
// beyond a size, so that a huge file is not taken in.
#include <cstddef>
#include <string>

namespace doorkit::internal {

enum class SmallFileProblem {
  None,
  Unreadable,  // not opened, or a read failed: Cause says why
  NotAFile,    // no regular file, or its kind could not be told
  TooLarge,    // beyond the size, when opened or as it was read
};

struct SmallFile {
  std::string Bytes;
  SmallFileProblem Problem = SmallFileProblem::None;
  int Cause = 0;  // the errno of an Unreadable file
};

SmallFile ReadSmallFile(const std::string& path, size_t maxSize);

}  // namespace doorkit::internal
