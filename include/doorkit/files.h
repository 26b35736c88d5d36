#pragma once
/// @file
/// Files shared with the other nodes and the BBS. Paths are texts (a
/// std::filesystem::path converts to one), Linux paths or DOS texts ("\" or "/" separate, "C:" is the directory DOS_DRIVE_C
/// names); each part of a name is matched whatever its letter case.
///
/// A sharing mode is a lock the other nodes' opens respect: while one node
/// holds a file DenyAll, another's open fails at once with
/// DosError::AccessDenied (door.h); OpenWhenFree and OpenShared wait it
/// out. Every call that can fail returns 0 or the DOS error number and keeps
/// it in LastError(); LastCause() is the Linux errno behind it. None of them
/// throws.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace doorkit {

/// How a file is opened: one access | one sharing mode.
namespace FileMode {
constexpr int ReadOnly = 0x00;   ///< for reading
constexpr int WriteOnly = 0x01;  ///< for writing
constexpr int ReadWrite = 0x02;  ///< for both
constexpr int DenyAll = 0x10;    ///< nobody else opens it meanwhile
constexpr int DenyWrite = 0x20;  ///< others may read
constexpr int DenyRead = 0x30;   ///< others may write
constexpr int DenyNone = 0x40;   ///< no lock at all
}  // namespace FileMode

/// A file of bytes. Closed when it goes out of scope.
class SharedFile {
 public:
  SharedFile();
  ~SharedFile();
  /// Takes the other's open file; the other is left closed.
  SharedFile(SharedFile&&) noexcept;
  /// Swaps the open files: the one this held is closed with the other.
  SharedFile& operator=(SharedFile&&) noexcept;
  SharedFile(const SharedFile&) = delete;
  SharedFile& operator=(const SharedFile&) = delete;

  /// An existing file, with an access and a sharing mode.
  int Open(const std::string& path, int mode);
  /// Created or emptied.
  int Create(const std::string& path, int mode = FileMode::ReadWrite);
  /// Created when missing, never emptied, no lock; every Write lands at the
  /// end even while others append too, so one Write of a line keeps it whole.
  int OpenAppend(const std::string& path);
  /// Up to n bytes; the count read, or -1 (LastError says why).
  long Read(void* buffer, size_t n);
  /// All n bytes, or DosError::DiskWrite.
  int Write(const void* buffer, size_t n);
  /// All the bytes, or DosError::DiskWrite.
  int Write(std::string_view bytes);
  /// Moves to position, counted in bytes from the start.
  int Seek(long position);
  /// The file's size in bytes.
  long Size() const;
  /// Cuts the file off at the current position (after a Seek and the
  /// Writes of a shorter content).
  int Truncate();
  /// 0, or DosError::DiskWrite when what was written did not reach the disk.
  int Close();
  /// Whether a file is open.
  bool IsOpen() const;
  /// The DOS error of the last call that failed, 0 when none did.
  int LastError() const;
  /// The Linux errno behind LastError().
  int LastCause() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

/// A DOS text file: lines end in CR LF (a lone LF or CR also ends one), and a
/// Ctrl-Z ends the text. Closed when it goes out of scope.
class TextFile {
 public:
  TextFile();
  ~TextFile();
  /// Takes the other's open file; the other is left closed.
  TextFile(TextFile&&) noexcept;
  /// Swaps the open files: the one this held is closed with the other.
  TextFile& operator=(TextFile&&) noexcept;
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;

  /// An existing file for reading its lines, with a sharing mode.
  int OpenRead(const std::string& path, int mode = FileMode::ReadOnly);
  /// For appending lines to a file that exists (DosError::FileNotFound when
  /// not): a Ctrl-Z that ends the text is cut off first, under a lock every
  /// door takes the same way, so a line another node appends is never cut.
  int OpenAppend(const std::string& path);
  /// Created or emptied.
  int Rewrite(const std::string& path);
  /// The next line without its end, its first maxLength characters (the rest
  /// of the line is skipped); nullopt at the end of the text, or on a read
  /// error (LastError() is then not 0).
  std::optional<std::string> ReadLine(size_t maxLength = 255);
  /// Writes text as it is; add "\r\n" to end a line.
  int Write(const std::string& text);
  /// 0, or DosError::DiskWrite when what was written did not reach the disk.
  int Close();
  /// Whether a file is open.
  bool IsOpen() const;
  /// The DOS error of the last call that failed, 0 when none did.
  int LastError() const;
  /// The Linux errno behind LastError().
  int LastCause() const;
  /// The open file's bytes from its start, without moving the line reader;
  /// nullopt when they cannot be read.
  std::optional<std::string> WholeText() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

/// A whole file's bytes (a Linux path); nullopt when it cannot be read, the
/// reason then in *error when error is given.
std::optional<std::string> ReadWholeFile(const std::string& path, std::string* error = nullptr);
/// Every line of a text file shared by all nodes (CR LF or LF ends), oldest
/// first, read while no node may write to it (FileMode::DenyWrite), so no
/// line is added halfway; another node's hold is waited out up to wait, as
/// OpenWhenFree does. An empty list when there is no such file yet; nullopt
/// when it stays held or cannot be read whole.
std::optional<std::vector<std::string>> ReadSharedLines(const std::string& path, std::chrono::milliseconds wait);
/// Appends line and CR LF to a file shared by all nodes, creating it when
/// missing, in one write that no other node's line can split. 0 or the DOS
/// error.
int AppendLine(const std::string& path, const std::string& line);
/// Anything stands at the Linux path (a file, a directory, a device).
bool PathExists(const std::string& path);
/// A file or directory of that name (matched in any letter case) exists.
bool FileExists(const std::string& path);

/// Runs open (file.Open, OpenRead, OpenAppend, Rewrite, ...) again while
/// another node holds the file under a sharing lock that conflicts with the
/// one asked for, until wait has passed. Between tries the door waits as
/// Delay does: the line, the time limit and the sysop's keys are served, so
/// a hang-up or the time running out still ends the call. Returns 0, or the
/// error of the last try (DosError::AccessDenied when the file is still
/// held); any other error (no such file, no permission) comes back at once.
///
///   doorkit::TextFile lines;
///   int err = doorkit::OpenWhenFree(lines, [&] { return lines.OpenRead(path, doorkit::FileMode::DenyWrite); },
///                                   std::chrono::seconds(5));
int OpenWhenFree(SharedFile& file, const std::function<int()>& open, std::chrono::milliseconds wait);
/// The same for a TextFile's opens.
int OpenWhenFree(TextFile& file, const std::function<int()>& open, std::chrono::milliseconds wait);
/// file.Open(path, mode), waited for as OpenWhenFree waits.
///
///   doorkit::SharedFile scores;
///   if (doorkit::OpenShared(scores, "SCORES.DAT", doorkit::FileMode::ReadWrite | doorkit::FileMode::DenyAll,
///                           std::chrono::seconds(5)) != 0) { /* still held, or missing */ }
int OpenShared(SharedFile& file, const std::string& path, int mode, std::chrono::milliseconds wait);

/// Where a file the door's configuration names is opened: a bare name is
/// the current directory's under Remote Access (the node's), beside the
/// program under other BBS packages; a name with a drive or from the root
/// stays as written. A DOS text.
std::string DoorFilePath(const std::string& name);
/// The same as a complete Linux path, for a message to the sysop.
std::string DoorFileShownPath(const std::string& name);
/// Tells the sysop, in the log and on the local screen's bottom rows, that
/// a file was not written: "<what>: <path> (<why>)", the why from the DOS
/// error and the errno behind it.
void ReportFileFailure(const std::string& what, int dosError, int cause, const std::string& linuxPath);

}  // namespace doorkit
