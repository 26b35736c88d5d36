#pragma once
// A file the door could not write (the record it hands back to the BBS, a
// door's own result file) is never a silent loss: the sysop is told which
// file and why, in the log and on the local screen.
#include <string>

#include "platform/dos/file_replace.h"

namespace doorkit::internal {

// "<what>: <Linux path> (<cause>)".
std::string FileFailureText(const std::string& what, const FileOutcome& outcome);
// The text in the log (on standard error when the log cannot be written and
// standard error is not the caller's line) and on the local screen's bottom
// rows, as many as it takes.
void SayFileFailure(const std::string& what, const FileOutcome& outcome);
// The same, and the door's exit code says it too: the failure's DOS error,
// unless the door is already ending with an error of its own.
void SayWriteBackFailure(const std::string& what, const FileOutcome& outcome);

}  // namespace doorkit::internal
