#pragma once
// Files shared with the other nodes and the BBS. Paths are texts (a
// std::filesystem::path converts to one), Linux paths or DOS texts ("\" or "/" separate, "C:" is the directory DOS_DRIVE_C
// names); each part of a name is matched whatever its letter case.
//
// A sharing mode is a lock the other nodes' opens respect: while one node
// holds a file DenyAll, another's open fails at once with
// DosError::AccessDenied (door.h), and it is up to the door to wait
// (Delay) and try again. Every call that can fail returns 0 or the DOS
// error number and keeps it in LastError(); LastCause() is the Linux errno
// behind it. None of them throws.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace doorkit {

// How a file is opened: one access | one sharing mode.
namespace FileMode {
constexpr int ReadOnly = 0x00;
constexpr int WriteOnly = 0x01;
constexpr int ReadWrite = 0x02;
constexpr int DenyAll = 0x10;    // nobody else opens it meanwhile
constexpr int DenyWrite = 0x20;  // others may read
constexpr int DenyRead = 0x30;
constexpr int DenyNone = 0x40;   // no lock at all
}  // namespace FileMode

// A file of bytes. Closed when it goes out of scope.
class SharedFile {
 public:
  SharedFile();
  ~SharedFile();
  SharedFile(SharedFile&&) noexcept;
  SharedFile& operator=(SharedFile&&) noexcept;
  SharedFile(const SharedFile&) = delete;
  SharedFile& operator=(const SharedFile&) = delete;

  // An existing file, with an access and a sharing mode.
  int Open(const std::string& path, int mode);
  // Created or emptied.
  int Create(const std::string& path, int mode = FileMode::ReadWrite);
  // Created when missing, never emptied, no lock; every Write lands at the
  // end even while others append too, so one Write of a line keeps it whole.
  int OpenAppend(const std::string& path);
  // Up to n bytes; the count read, or -1 (LastError says why).
  long Read(void* buffer, size_t n);
  // All n bytes, or DosError::DiskWrite.
  int Write(const void* buffer, size_t n);
  int Write(std::string_view bytes);
  int Seek(long position);
  long Size() const;
  // 0, or DosError::DiskWrite when what was written did not reach the disk.
  int Close();
  bool IsOpen() const;
  int LastError() const;
  int LastCause() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// A DOS text file: lines end in CR LF (a lone LF or CR also ends one), and a
// Ctrl-Z ends the text. Closed when it goes out of scope.
class TextFile {
 public:
  TextFile();
  ~TextFile();
  TextFile(TextFile&&) noexcept;
  TextFile& operator=(TextFile&&) noexcept;
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;

  int OpenRead(const std::string& path, int mode = FileMode::ReadOnly);
  // For appending lines to a file that exists (DosError::FileNotFound when
  // not): a Ctrl-Z that ends the text is cut off first, under a lock every
  // door takes the same way, so a line another node appends is never cut.
  int OpenAppend(const std::string& path);
  // Created or emptied.
  int Rewrite(const std::string& path);
  // The next line without its end, its first maxLength characters (the rest
  // of the line is skipped); nullopt at the end of the text, or on a read
  // error (LastError() is then not 0).
  std::optional<std::string> ReadLine(size_t maxLength = 255);
  // Writes text as it is; add "\r\n" to end a line.
  int Write(const std::string& text);
  int Close();
  bool IsOpen() const;
  int LastError() const;
  int LastCause() const;
  // The open file's bytes from its start, without moving the line reader;
  // nullopt when they cannot be read.
  std::optional<std::string> WholeText() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// A whole file's bytes (a Linux path); nullopt when it cannot be read, the
// reason then in *error when error is given.
std::optional<std::string> ReadWholeFile(const std::string& path, std::string* error = nullptr);
// Appends line and CR LF to a file shared by all nodes, creating it when
// missing, in one write that no other node's line can split. 0 or the DOS
// error.
int AppendLine(const std::string& path, const std::string& line);
// Anything stands at the Linux path (a file, a directory, a device).
bool PathExists(const std::string& path);
// A file or directory of that name (matched in any letter case) exists.
bool FileExists(const std::string& path);

// Where a file the door's configuration names is opened: a bare name is
// the current directory's under Remote Access (the node's), beside the
// program under other BBS packages; a name with a drive or from the root
// stays as written. A DOS text.
std::string DoorFilePath(const std::string& name);
// The same as a complete Linux path, for a message to the sysop.
std::string DoorFileShownPath(const std::string& name);
// Tells the sysop, in the log and on the local screen's bottom rows, that
// a file was not written: "<what>: <path> (<why>)", the why from the DOS
// error and the errno behind it.
void ReportFileFailure(const std::string& what, int dosError, int cause, const std::string& linuxPath);

}  // namespace doorkit
