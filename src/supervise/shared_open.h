#pragma once
// A shared file opened while another node may hold it for a moment: the
// open is tried again until the other lets go or the wait is over.
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/dos/dos_files.h"

namespace doorkit::internal {

// Runs open (any open of file that returns 0 or a DOS error: DosFile::Open,
// DosTextFile::OpenRead, OpenAppend, Rewrite) again while the file is held
// under a sharing lock that conflicts with the one asked for
// (DosError::AccessDenied from another holder), until wait has passed.
// Between tries the door waits as DoorDelay does: the line, the time limit
// and the sysop's keys are served, so a hang-up or the time running out
// still ends the call. Returns 0, or the error of the last try
// (AccessDenied when the file is still held); any other error (no such
// file, no permission) is returned at once. lastCause gives the system
// error of the last try (the file's LastCause), which tells another
// holder's lock from a file the door may never open.
int RetryWhileHeld(const std::function<int()>& open, const std::function<int()>& lastCause,
                   std::chrono::milliseconds wait);

// DosFile::Open(path, fileMode), waited for as RetryWhileHeld waits.
int OpenShared(DosFile& file, const std::string& path, uint8_t fileMode, std::chrono::milliseconds wait);

}  // namespace doorkit::internal
