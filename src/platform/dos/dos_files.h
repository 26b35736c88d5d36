#pragma once
// DOS file services on POSIX files. Paths stay DOS texts in the kit; every
// open, find, delete and directory change maps them here: "\" and "/" both
// separate, "X:" is the directory in DOS_DRIVE_X (or the root), and each
// component is matched without regard to case (an exact match first).
//
// Sharing modes: a deny-write open takes a shared open-file-description
// lock, an exclusive open a write lock, deny-none nothing; an open that
// conflicts with another holder's lock fails at once with error 5.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "doorkit/files.h"

namespace doorkit::internal {

// The runtime's FileMode byte: access in the low bits, sharing in bits 4-6
// (doorkit/files.h).
namespace FileMode = ::doorkit::FileMode;

// The Linux path a DOS path names. Existing components are found whatever
// their case; missing ones keep the name as given.
std::string MapDosPath(const std::string& dosPath);

class DosFile {
 public:
  DosFile() = default;
  DosFile(const DosFile&) = delete;
  DosFile& operator=(const DosFile&) = delete;
  DosFile(DosFile&& other) noexcept;
  DosFile& operator=(DosFile&& other) noexcept;
  ~DosFile();

  // Each returns 0 or the DOS error number.
  int Open(const std::string& path, uint8_t fileMode);
  int Create(const std::string& path, uint8_t fileMode = FileMode::ReadWrite);  // create or truncate
  // The same, but never through a symlink under the name (error 5 then):
  // for a file the door creates and deletes in a directory others may
  // write to.
  int CreateOwn(const std::string& path);
  // For appending: created when missing, never truncated, and every Write
  // lands at the end of the file even while others append too, so one
  // Write of a whole line keeps the line in one piece. No sharing lock.
  int OpenAppend(const std::string& path);
  // Reads up to n bytes; returns the count, or -1 with LastError set.
  long Read(void* buffer, size_t n);
  // Reads exactly n bytes or fails with 100 (read past the end).
  int ReadExact(void* buffer, size_t n);
  int Write(const void* buffer, size_t n);  // all or error 101
  int Seek(long position);
  long Size() const;
  long Position() const;
  int Truncate();  // at the current position
  int Close();     // 0, or 101 when what was written did not reach the disk
  // Keeps a failure as the last error though later calls (a clean-up
  // after it) succeeded.
  void KeepFailure(int dosError, int cause) { Fail(dosError, cause); }
  bool IsOpen() const { return fd_ >= 0; }
  int LastError() const { return lastError_; }
  // The errno behind the last failure, for a message that says why.
  int LastCause() const { return lastCause_; }
  int Descriptor() const { return fd_; }

 private:
  int Fail(int dosError, int cause) {
    lastCause_ = cause;
    return lastError_ = dosError;
  }
  int CreateWith(const std::string& path, uint8_t fileMode, int extraFlags);
  int fd_ = -1;
  int lastError_ = 0;
  int lastCause_ = 0;
};

// Find first with any attributes: a file, directory or anything else of
// that name exists.
bool DosFileExists(const std::string& path);
int DosDeleteFile(const std::string& path);  // 0 or the DOS error
// True when the name is a symlink (not what it points to).
bool DosIsLink(const std::string& path);
std::string DosGetCwd();                     // a Linux path, never cut short
// A path made complete: a drive or root path as it is, a relative one put
// under the current directory.
std::string DosFullPath(const std::string& path);
int DosChDir(const std::string& path);       // 0 or 3
std::string DosGetEnv(const std::string& name);

// A text for each DOS_DRIVE_<X> set to what is no directory: every path on
// that drive then leads nowhere, the log's perhaps too, so the start-up
// shows these on the local screen before anything is looked for.
std::vector<std::string> DriveRootProblems();

// The DOS error number for an errno value.
int DosErrorFromErrno(int err, bool pathMissing = false);

// A DOS text file: lines end in CR LF (a lone LF or CR also ends one), and a
// Ctrl-Z ends the text.
class DosTextFile {
 public:
  int OpenRead(const std::string& path, uint8_t fileMode = FileMode::ReadOnly);
  // The file must exist. A Ctrl-Z that ends the text is cut off first; the
  // look and the cut, and each Write after, happen under a lock every door
  // takes the same way, so a line another node appends meanwhile is never
  // cut. Held elsewhere for more than a few seconds, the file is appended
  // to without the cut.
  int OpenAppend(const std::string& path);
  int Rewrite(const std::string& path);     // create or truncate
  // The next line, its first maxLen characters (the rest of the line is
  // skipped); nullopt at the end of the text. Read errors give -1 in
  // LastError and nullopt.
  std::optional<std::string> ReadLine(size_t maxLen = 255);
  bool AtEnd();
  int Write(const std::string& text);
  int Close();
  bool IsOpen() const { return file_.IsOpen(); }
  int LastError() const { return lastError_; }
  int LastCause() const { return file_.LastCause(); }
  // The open file's bytes from its start, read where the lines are read
  // from without moving the reader on; nullopt when they cannot be read.
  std::optional<std::string> WholeText() const;

 private:
  bool Fill();
  DosFile file_;
  bool appending_ = false;
  std::string buffer_;
  size_t at_ = 0;
  bool ended_ = false;
  int lastError_ = 0;
};

}  // namespace doorkit::internal
