#include "supervise/terminal_probe.h"

#include <string_view>

#include "input/caller_keys.h"
#include "platform/time/clock.h"
#include "platform/time/idle_wait.h"
#include "platform/base/signals.h"
#include "platform/line/utf8_line.h"
#include "serial/fossil.h"

namespace doorkit::internal {

namespace {
constexpr std::string_view AskCursor = "\x1b[6n";
// U+2500, a box-drawing line: one character in UTF-8, three in code page 437.
constexpr std::string_view OneColumnInUtf8 = "\xE2\x94\x80";
constexpr int MostDigits = 5;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A number of at most MostDigits digits at bytes[i], i moved past it.
std::optional<int> NumberAt(const std::string& bytes, size_t& i) {
  int n = 0, digits = 0;
  while (i < bytes.size() && IsDigit(bytes[i]) && digits < MostDigits) {
    n = n * 10 + (bytes[i++] - '0');
    ++digits;
  }
  if (digits == 0) return std::nullopt;
  return n;
}

// Reads the line into seen until a report is in it or the time is up.
std::optional<CursorPosition> AwaitReport(std::string& seen, int64_t deadline) {
  for (;;) {
    while (seen.size() < ProbeHoldLimit && CharReady()) seen += static_cast<char>(ReceiveChar());
    if (std::optional<CursorPosition> report = TakeCursorReport(seen)) return report;
    const int64_t left = deadline - TheClock().MonotonicMs();
    if (left <= 0 || seen.size() >= ProbeHoldLimit || !CarrierDetected() || TerminationRequested())
      return std::nullopt;
    IdleWait(static_cast<int>(left));
  }
}
}  // namespace

std::optional<CursorPosition> TakeCursorReport(std::string& bytes) {
  for (size_t at = bytes.find('\x1b'); at != std::string::npos; at = bytes.find('\x1b', at + 1)) {
    size_t i = at + 1;
    if (i >= bytes.size() || bytes[i++] != '[') continue;
    const std::optional<int> row = NumberAt(bytes, i);
    if (!row || i >= bytes.size() || bytes[i++] != ';') continue;
    const std::optional<int> col = NumberAt(bytes, i);
    if (!col || i >= bytes.size() || bytes[i] != 'R') continue;
    bytes.erase(at, i + 1 - at);
    return CursorPosition{*row, *col};
  }
  return std::nullopt;
}

TerminalCharset ProbeTerminal() {
  const int64_t deadline = TheClock().MonotonicMs() + ProbeLimitMs;
  std::string seen;
  SendBytes(AskCursor);
  const std::optional<CursorPosition> before = AwaitReport(seen, deadline);
  TerminalCharset charset = TerminalCharset::NoAnswer;
  if (before) {
    SendBytes(OneColumnInUtf8);
    SendBytes(AskCursor);
    if (const std::optional<CursorPosition> after = AwaitReport(seen, deadline))
      charset = after->Row == before->Row && after->Col == before->Col + 1 ? TerminalCharset::Utf8
                                                                           : TerminalCharset::CodePage437;
    // Back to where the cursor was, with what the probe drew wiped (and the
    // rest of that line, which the door's first screen clears anyway).
    SendBytes("\x1b[" + std::to_string(before->Row) + ";" + std::to_string(before->Col) + "H\x1b[K");
  }
  if (charset == TerminalCharset::Utf8) {
    Utf8Decoder decoder;
    std::string typed;
    decoder.Decode(seen, typed);
    decoder.Finish(typed);
    seen.swap(typed);
  }
  if (charset != TerminalCharset::NoAnswer)
    NoteKeyFamilySign({charset == TerminalCharset::Utf8 ? KeyFamily::Xterm : KeyFamily::BbsTerminal,
                       KeyEvidence::ProbeAnswer});
  GiveBackReceived(seen);
  return charset;
}

}  // namespace doorkit::internal
