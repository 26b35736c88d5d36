#pragma once
// Files shared with the other nodes and the BBS. Paths are DOS texts:
// "\" or "/" separate, "C:" is the directory in DOS_DRIVE_C, and names match
// whatever their case.
//
//   DosFile                  Open(path, FileMode::...), Create, OpenAppend, Read, Write, Seek,
//                            Size, Close; each returns 0 or the DOS error number
//   DosTextFile              CR LF lines: OpenRead(path, mode), ReadLine, OpenAppend, Rewrite,
//                            Write, Close
//   FileMode::...            access (ReadOnly, WriteOnly, ReadWrite) | sharing (DenyAll,
//                            DenyWrite, DenyRead, DenyNone)
//   DosError::...            the numbers those calls return (AccessDenied: another node holds it)
//   DosFileExists(path), DosDeleteFile(path), MapDosPath(path)
//   DoorFilePath(name)       where a file of the door's own, named in its configuration, is
//                            opened: a bare name is beside the program under another BBS
//                            package (which starts doors in a directory of its own), in the
//                            current directory on a Remote Access node
//
// A sharing mode is a lock the other nodes' opens respect: while one node
// holds a file DenyAll, another's open fails at once with
// DosError::AccessDenied; OpenWhenFree waits it out:
//
//   OpenWhenFree(file, open, wait)      runs open (file.Open, OpenRead, OpenAppend, ...)
//                                       again while another node holds the file, until
//                                       wait has passed; the line, the time and the
//                                       sysop's keys are served meanwhile
//   OpenShared(file, path, mode, wait)  the same for DosFile::Open
//
//   doorkit::DosFile scores;
//   if (doorkit::OpenShared(scores, "SCORES.DAT", doorkit::FileMode::ReadWrite | doorkit::FileMode::DenyAll,
//                           std::chrono::seconds(5)) != 0) { /* still held, or missing */ }
#include "platform/dos/dos_files.h"
#include "platform/base/run_error.h"
#include "session/door_files.h"
#include "supervise/shared_open.h"

// The names above live in the kit's own namespace for now; a door reaches
// them as doorkit::Name (or with `using namespace doorkit;`).
namespace doorkit {
using namespace internal;
}  // namespace doorkit
