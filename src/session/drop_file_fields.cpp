/*
 * Turns the raw text of a drop file into lines and checked values for the parsers. SplitDropLines
 * cuts the text with DropLineEndLength, and the number readers share ReadDigits, returning nullopt
 * for text they cannot use. A parser then ends in DropAccepted, or in DropRefusal or
 * DropMissingLine, which both build their error through Refusal.
 */
#include "session/drop_file_fields.h"

#include <algorithm>
#include <utility>

#include "platform/base/ascii_case.h"

namespace doorkit::internal {

size_t DropLineEndLength(std::string_view text, size_t at) {
  if (at >= text.size() || (text[at] != '\r' && text[at] != '\n')) return 0;
  if (text[at] == '\n') return 1;
  // A run of CRs counts as one line end only if an LF follows: CR CR LF gives 3. Without the LF
  // just the first CR is taken, so CR CR ends two lines.
  size_t end = at;
  while (end < text.size() && text[end] == '\r') ++end;
  return end < text.size() && text[end] == '\n' ? end + 1 - at : 1;
}

std::vector<std::string> SplitDropLines(std::string_view text) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  std::vector<std::string> lines;
  size_t start = 0;
  auto take = [&](size_t end) {
    size_t last = end;
    while (last > start && (text[last - 1] == ' ' || text[last - 1] == '\t' || text[last - 1] == '\x1A')) --last;
    lines.emplace_back(text.substr(start, last - start));
  };
  for (size_t i = 0; i < text.size(); ++i) {
    const size_t end = DropLineEndLength(text, i);
    if (end == 0) continue;
    take(i);
    // The loop's own ++i steps over the last byte of the line end, so only the rest is skipped
    // here.
    i += end - 1;
    start = i + 1;
  }
  // Text after the last line end is one more line; a file that ends in a line end gains no empty
  // line.
  if (start < text.size()) take(text.size());
  return lines;
}

namespace {

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The digits at the start of s as a number, saturated; how many were read.
size_t ReadDigits(std::string_view s, int64_t& value) {
  size_t n = 0;
  value = 0;
  while (n < s.size() && IsDigit(s[n])) {
    // The limit is checked before multiplying, so the product stays far inside int64_t. Digits
    // past the limit are still counted, because callers compare the count with the field's length.
    if (value < DropNumberLimit) value = std::min<int64_t>(value * 10 + (s[n] - '0'), DropNumberLimit);
    ++n;
  }
  return n;
}

}  // namespace

std::optional<int64_t> DropNumber(std::string_view s) {
  s = TrimBlanks(s);
  bool negative = false;
  if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  int64_t value = 0;
  // A lone sign leaves nothing to read, and a count short of the length means a stray character,
  // so "-" and "12a" both give nullopt.
  if (s.empty() || ReadDigits(s, value) != s.size()) return std::nullopt;
  return negative ? -value : value;
}

std::optional<int64_t> DropLeadingNumber(std::string_view s) {
  s = TrimBlanks(s);
  int64_t value = 0;
  if (ReadDigits(s, value) == 0) return std::nullopt;
  return value;
}

int64_t DropClamp(int64_t value, int64_t low, int64_t high) { return value < low ? low : value > high ? high : value; }

std::optional<uint8_t> DropComPort(std::string_view s) {
  s = TrimBlanks(s);
  if (s.ends_with(':')) s.remove_suffix(1);
  // At least one character must follow the letters, so "COM" and "COM:" are refused here.
  if (s.size() < 4 || !StartsWithIgnoringCase(s, "COM")) return std::nullopt;
  s.remove_prefix(3);
  int64_t port = 0;
  // Without the upper bound COM256 would wrap to 0, which the parsers take as a local call.
  if (ReadDigits(s, port) != s.size() || port > 255) return std::nullopt;
  return static_cast<uint8_t>(port);
}

std::string DropBaseName(std::string_view path) {
  const size_t slash = path.find_last_of("/\\");
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

namespace {

DropFileResult Refusal(const std::string& path, int line, std::string_view value, std::string reason, bool showsValue) {
  DropFileResult result;
  // The value is copied, at most 80 characters of it, so the error does not depend on the file's
  // text staying alive.
  result.Error = DropFileError{DropBaseName(path), line, std::string(value.substr(0, 80)), std::move(reason), showsValue};
  return result;
}

}  // namespace

DropFileResult DropRefusal(const std::string& path, int line, std::string_view value, std::string_view reason) {
  if (line == 0 || !TrimBlanks(value).empty()) return Refusal(path, line, value, std::string(reason), true);
  // "is not a number" becomes "is blank, not a number".
  const std::string blank = reason.starts_with("is not ") ? "is blank, " + std::string(reason.substr(3))
                                                          : "is blank, so it " + std::string(reason);
  return Refusal(path, line, "", blank, false);
}

DropFileResult DropMissingLine(const std::string& path, size_t lineCount, size_t needed) {
  return Refusal(path, static_cast<int>(lineCount + 1), "", "is missing: the file needs " + std::to_string(needed) + " lines",
                 false);
}

DropFileResult DropAccepted(DropFile file) {
  DropFileResult result;
  result.File = std::move(file);
  return result;
}

}  // namespace doorkit::internal
