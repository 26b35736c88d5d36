#pragma once
// Whether this process may write at a Linux path, asked of the file system
// without opening anything: a sharing lock another program holds for a
// moment is no refusal. Each answers 0, or the errno that says why not.
#include <string>

namespace doorkit::internal {

// The file or directory at the path as it is (ENOENT when nothing is).
int WriteRefusal(const std::string& path);
// New entries made in the directory; "" is the current one.
int DirectoryWriteRefusal(const std::string& dir);
// The file written in place when it is there, else made new in its
// directory.
int FileWriteRefusal(const std::string& path);

}  // namespace doorkit::internal
