#pragma once
// Asking the caller's terminal whether it speaks UTF-8: where its cursor is,
// then one character that UTF-8 draws in one column and code page 437 in
// three, then where the cursor went. The answers are read straight from
// the line, so they never reach the key buffer.
#include <cstdint>
#include <optional>
#include <string>

namespace doorkit::internal {

struct CursorPosition {
  int Row = 0;
  int Col = 0;
  bool operator==(const CursorPosition&) const = default;
};

// The first complete cursor-position report (ESC [ row ; col R) in bytes,
// taken out of them; the bytes around it stay as they were, in order.
std::optional<CursorPosition> TakeCursorReport(std::string& bytes);

// The whole question, answers included, takes at most this long: a
// terminal that answers nothing holds the door no longer.
constexpr int ProbeLimitMs = 1000;
// More than this many bytes while waiting is a caller typing, not an
// answer coming: the terminal is then taken as silent.
constexpr size_t ProbeHoldLimit = 1024;

// What the answers showed: the cursor moved one column (UTF-8) or more
// (code page 437), or a question went unanswered and nothing is known.
enum class TerminalCharset : uint8_t { NoAnswer, CodePage437, Utf8 };

// Asks (ANSI sessions only: the questions are ANSI) and puts the cursor
// back. Whatever else the caller sent meanwhile is handed back to the line
// in order, in the code page the answer chose. An answer is also a sign of
// the caller's editing keys: code page 437 is drawn by BBS terminals, UTF-8
// by xterms.
TerminalCharset ProbeTerminal();

}  // namespace doorkit::internal
