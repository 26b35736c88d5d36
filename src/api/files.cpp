// The public file classes over the kit's DOS files, and the door's own
// files as its configuration names them.
#include "doorkit/files.h"

#include <utility>

#include "doorkit/door.h"
#include "platform/dos/dos_files.h"
#include "platform/dos/file_replace.h"
#include "platform/dos/path_status.h"
#include "platform/dos/whole_file.h"
#include "session/door_files.h"
#include "supervise/file_failures.h"
#include "supervise/shared_open.h"

namespace doorkit {

namespace {
// The kit's file mode is the DOS byte.
uint8_t Mode(int mode) { return static_cast<uint8_t>(mode); }
}  // namespace

// Defined here and not in the header, so code that includes doorkit/files.h never sees the DOS
// layer's types.
struct SharedFile::Impl {
  internal::DosFile File;
};

// Each constructor makes an Impl and moving swaps in a fresh or existing one, so impl_ is never
// null and the methods below use it without a check.
SharedFile::SharedFile() : impl_(std::make_unique<Impl>()) {}
// Must stand after Impl is complete, since unique_ptr needs the whole type to delete it.
SharedFile::~SharedFile() = default;
// A file moved from is left closed, ready to open another.
SharedFile::SharedFile(SharedFile&& other) noexcept : impl_(std::exchange(other.impl_, std::make_unique<Impl>())) {}
// A swap closes nothing: the file this object had open passes to other, and stays open there until
// other closes it or is destroyed.
SharedFile& SharedFile::operator=(SharedFile&& other) noexcept {
  std::swap(impl_, other.impl_);
  return *this;
}
// Only the low 8 bits of mode reach the DOS layer, so 0x142 opens as 0x42.
int SharedFile::Open(const std::string& path, int mode) { return impl_->File.Open(path, Mode(mode)); }
int SharedFile::Create(const std::string& path, int mode) { return impl_->File.Create(path, Mode(mode)); }
int SharedFile::OpenAppend(const std::string& path) { return impl_->File.OpenAppend(path); }
long SharedFile::Read(void* buffer, size_t n) { return impl_->File.Read(buffer, n); }
int SharedFile::Write(const void* buffer, size_t n) { return impl_->File.Write(buffer, n); }
// Passes the view's own length, so NUL bytes are written too and no terminator is needed.
int SharedFile::Write(std::string_view bytes) { return impl_->File.Write(bytes.data(), bytes.size()); }
int SharedFile::Seek(long position) { return impl_->File.Seek(position); }
long SharedFile::Size() const { return impl_->File.Size(); }
int SharedFile::Truncate() { return impl_->File.Truncate(); }
int SharedFile::Close() { return impl_->File.Close(); }
bool SharedFile::IsOpen() const { return impl_->File.IsOpen(); }
int SharedFile::LastError() const { return impl_->File.LastError(); }
int SharedFile::LastCause() const { return impl_->File.LastCause(); }

struct TextFile::Impl {
  internal::DosTextFile File;
};

TextFile::TextFile() : impl_(std::make_unique<Impl>()) {}
TextFile::~TextFile() = default;
TextFile::TextFile(TextFile&& other) noexcept : impl_(std::exchange(other.impl_, std::make_unique<Impl>())) {}
// As for SharedFile, the two objects trade files, and other then holds the one this object had.
TextFile& TextFile::operator=(TextFile&& other) noexcept {
  std::swap(impl_, other.impl_);
  return *this;
}
int TextFile::OpenRead(const std::string& path, int mode) { return impl_->File.OpenRead(path, Mode(mode)); }
int TextFile::OpenAppend(const std::string& path) { return impl_->File.OpenAppend(path); }
int TextFile::Rewrite(const std::string& path) { return impl_->File.Rewrite(path); }
std::optional<std::string> TextFile::ReadLine(size_t maxLength) { return impl_->File.ReadLine(maxLength); }
int TextFile::Write(const std::string& text) { return impl_->File.Write(text); }
int TextFile::Close() { return impl_->File.Close(); }
bool TextFile::IsOpen() const { return impl_->File.IsOpen(); }
int TextFile::LastError() const { return impl_->File.LastError(); }
int TextFile::LastCause() const { return impl_->File.LastCause(); }
std::optional<std::string> TextFile::WholeText() const { return impl_->File.WholeText(); }

// The reason goes to *error only on failure; a null error is allowed, and on success the caller's
// string keeps what it held.
std::optional<std::string> ReadWholeFile(const std::string& path, std::string* error) {
  std::string why;
  std::optional<std::string> bytes = internal::ReadWholeFile(path, why);
  if (!bytes && error) *error = why;
  return bytes;
}

// A missing file counts as an empty one and gives an empty list; nullopt means the file could not
// be opened within the wait or not read to its end. Callers that treat the two alike would take a
// locked file for an empty one.
std::optional<std::vector<std::string>> ReadSharedLines(const std::string& path, std::chrono::milliseconds wait) {
  std::vector<std::string> lines;
  TextFile file;
  const int err = OpenWhenFree(file, [&] { return file.OpenRead(path, FileMode::DenyWrite); }, wait);
  if (err == DosError::FileNotFound) return lines;
  if (err != 0) return std::nullopt;
  while (auto line = file.ReadLine()) lines.push_back(*line);
  // ReadLine gives nullopt at the end of the file and on a failure alike, so LastError tells them
  // apart. It is asked before Close, so that the answer is about the reading.
  const bool readAll = file.LastError() == 0;
  file.Close();
  // The lines read before a failure are dropped, so a caller never takes part of a file for the
  // whole.
  if (!readAll) return std::nullopt;
  return lines;
}

// Gives the first error met, 0 when all went well: a failed write is reported even if the close
// fails too, and a close that fails after a good write still counts. The file is closed in either
// case.
int AppendLine(const std::string& path, const std::string& line) {
  internal::DosFile file;
  if (int err = file.OpenAppend(path)) return err;
  // Joined first, so that the text and its line end go out in one Write call.
  const std::string bytes = line + "\r\n";
  const int written = file.Write(bytes.data(), bytes.size());
  const int closed = file.Close();
  return written != 0 ? written : closed;
}

bool PathExists(const std::string& path) { return internal::LinuxPathExists(path); }
bool FileExists(const std::string& path) { return internal::DosFileExists(path); }

// The open function must work on this same file: the retry judges by file.LastCause() whether the
// failure was a lock worth waiting for, and another file's cause would mislead it.
int OpenWhenFree(SharedFile& file, const std::function<int()>& open, std::chrono::milliseconds wait) {
  return internal::RetryWhileHeld(open, [&file] { return file.LastCause(); }, wait);
}
int OpenWhenFree(TextFile& file, const std::function<int()>& open, std::chrono::milliseconds wait) {
  return internal::RetryWhileHeld(open, [&file] { return file.LastCause(); }, wait);
}
int OpenShared(SharedFile& file, const std::string& path, int mode, std::chrono::milliseconds wait) {
  return OpenWhenFree(file, [&] { return file.Open(path, mode); }, wait);
}

std::string DoorFilePath(const std::string& name) { return internal::DoorFilePath(name); }
std::string DoorFileShownPath(const std::string& name) { return internal::DoorFileShownPath(name); }

// FileOutcome is filled by position, and dosError and cause are both ints, so swapping them would
// still compile.
void ReportFileFailure(const std::string& what, int dosError, int cause, const std::string& linuxPath) {
  internal::SayFileFailure(what, internal::FileOutcome{dosError, cause, linuxPath});
}

}  // namespace doorkit
