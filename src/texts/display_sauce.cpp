// The trailer is found from the end of the file, never by stopping at the
// first end-of-file mark: end-of-file bytes also fill the gaps inside some
// files and stand as arguments of AVATAR commands (a colour or a position
// of 26), and the text after those must still be shown.
#include "texts/display_sauce.h"

#include <string>

#include "platform/base/run_error.h"

namespace doorkit::internal {

namespace {

constexpr long RecordSize = 128;
constexpr long CommentsAt = 104;  // the number of comment lines
constexpr long CommentLineSize = 64;
constexpr long CommentIdSize = 5;
constexpr char EndOfFile = '\x1A';

// Exactly `n` bytes at `position`, or fewer when the file is shorter.
std::string ReadAt(DosFile& file, long position, long n) {
  std::string bytes(static_cast<size_t>(n), '\0');
  if (file.Seek(position) != 0) RunError(file.LastError());
  const long got = file.Read(bytes.data(), bytes.size());
  if (got < 0) RunError(file.LastError());
  bytes.resize(static_cast<size_t>(got));
  return bytes;
}

long PictureEnd(DosFile& file) {
  const long size = file.Size();
  if (size < RecordSize) return size;
  const long recordAt = size - RecordSize;
  const std::string record = ReadAt(file, recordAt, RecordSize);
  if (record.compare(0, 7, "SAUCE00") != 0) return size;
  long end = recordAt;
  // The comment block is taken only when it is really there: a record
  // that counts lines the file does not hold leaves the bytes before it
  // to the picture.
  const long lines = static_cast<uint8_t>(record[CommentsAt]);
  const long blockAt = recordAt - CommentIdSize - lines * CommentLineSize;
  if (lines > 0 && blockAt >= 0 && ReadAt(file, blockAt, CommentIdSize) == "COMNT") end = blockAt;
  if (end > 0 && ReadAt(file, end - 1, 1)[0] == EndOfFile) --end;
  return end;
}

}  // namespace

long DisplayedLength(DosFile& file) {
  const long end = PictureEnd(file);
  if (file.Seek(0) != 0) RunError(file.LastError());
  return end;
}

}  // namespace doorkit::internal
