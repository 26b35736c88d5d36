#pragma once
// What the drop-file readers share: the file cut into lines, numbers read
// without trusting the host, and the refusal that names file, line and value.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "session/drop_file.h"

namespace doorkit::internal {

// The lines of a drop file: CR LF, a lone LF or a lone CR ends one, and so
// do the CRs before an LF however many (CR CR LF is a DOS file converted
// twice), a last line without an end still counts, a UTF-8 byte order mark
// at the start is skipped, and trailing blanks (and a DOS end-of-file mark)
// are dropped.
std::vector<std::string> SplitDropLines(std::string_view text);
// How many bytes the line end at text[at] takes by that rule, 0 when no
// line end starts there: the write-back of a file counts its lines as they
// were read.
size_t DropLineEndLength(std::string_view text, size_t at);

// A decimal number with an optional sign, blanks around it allowed. More
// digits than any field could hold saturate at DropNumberLimit, so a huge
// number is clamped like a large one instead of wrapping round.
constexpr int64_t DropNumberLimit = 1'000'000'000'000'000;
std::optional<int64_t> DropNumber(std::string_view s);
// The digits a field starts with ("38400 BAUD,N,8,1"), saturated the same.
std::optional<int64_t> DropLeadingNumber(std::string_view s);
int64_t DropClamp(int64_t value, int64_t low, int64_t high);

// "COMn" with an optional colon, any letter case: n, or nullopt.
std::optional<uint8_t> DropComPort(std::string_view s);

// The last component of a path ("/" or "\" separates).
std::string DropBaseName(std::string_view path);

// Refusals, each naming the file by its base name. A blank value is said to
// be blank ("line 2 is blank, not a descriptor number"): a host that left a
// line out has moved every line after it.
DropFileResult DropRefusal(const std::string& path, int line, std::string_view value, std::string_view reason);
// The first line of `needed` the file lacks.
DropFileResult DropMissingLine(const std::string& path, size_t lineCount, size_t needed);
DropFileResult DropAccepted(DropFile file);

}  // namespace doorkit::internal
