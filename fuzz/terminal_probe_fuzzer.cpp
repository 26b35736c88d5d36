// Any bytes from the caller's terminal while the door asks where its
// cursor is, through the probe's report reader. A report taken is the first
// complete ESC [ row ; col R in the bytes (at most five digits each), and
// only its bytes are taken out: the rest stay, in order, for the caller's
// keys. Read as the probe reads (whatever has arrived, looked at again as
// more comes, a report then a second one), the reports and the bytes left
// over are the same however the bytes arrive.
//
// Input: a byte giving the size of the pieces the rest arrives in, then
// the terminal's bytes.
#include <optional>
#include <string>

#include "fuzz_kit.h"
#include "supervise/terminal_probe.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A run of one to five digits at text[i], i moved past it.
std::optional<int> Digits(const std::string& text, size_t& i) {
  size_t end = i;
  while (end < text.size() && IsDigit(text[end])) ++end;
  if (end == i || end - i > 5) return std::nullopt;
  const int n = std::stoi(text.substr(i, end - i));
  i = end;
  return n;
}

// The report that begins at text[at], and its length.
std::optional<std::pair<CursorPosition, size_t>> ReportAt(const std::string& text, size_t at) {
  size_t i = at;
  if (i + 1 >= text.size() || text[i] != '\x1b' || text[i + 1] != '[') return std::nullopt;
  i += 2;
  const std::optional<int> row = Digits(text, i);
  if (!row || i >= text.size() || text[i++] != ';') return std::nullopt;
  const std::optional<int> col = Digits(text, i);
  if (!col || i >= text.size() || text[i++] != 'R') return std::nullopt;
  return std::make_pair(CursorPosition{*row, *col}, i - at);
}

void CheckOneTake(const std::string& before) {
  std::string after = before;
  const std::optional<CursorPosition> taken = TakeCursorReport(after);
  size_t first = 0;
  std::optional<std::pair<CursorPosition, size_t>> report;
  for (; first < before.size() && !report; ++first) report = ReportAt(before, first);
  if (!report) {
    fuzz::Check(!taken && after == before, "a report taken where there is none");
    return;
  }
  --first;
  fuzz::Check(taken.has_value(), "a report left in the bytes");
  fuzz::Check(*taken == report->first, "the report's row and column");
  fuzz::Check(taken->Row >= 0 && taken->Row <= 99999 && taken->Col >= 0 && taken->Col <= 99999,
              "a row or column past five digits");
  fuzz::Check(after == before.substr(0, first) + before.substr(first + report->second),
              "bytes around the report changed");
}

struct Probe {
  std::optional<CursorPosition> Before, After;
  std::string Left;
  bool operator==(const Probe&) const = default;
};

// The probe's two questions against the terminal's bytes arriving in
// pieces: each answer is looked for in what has come so far, and the next
// piece read only when it is not there yet.
Probe Ask(const std::string& bytes, size_t piece) {
  Probe p;
  for (size_t at = 0; at < bytes.size(); at += piece) {
    p.Left += bytes.substr(at, piece);
    if (!p.Before) p.Before = TakeCursorReport(p.Left);
    if (p.Before && !p.After) p.After = TakeCursorReport(p.Left);
  }
  return p;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Input in(data, size);
  const size_t piece = in.Byte() % 16 + 1;
  const std::string bytes = in.Rest();

  CheckOneTake(bytes);
  std::string rest = bytes;
  for (int reports = 0; TakeCursorReport(rest); ++reports) {
    fuzz::Check(reports < static_cast<int>(bytes.size() / 6) + 1, "more reports than the bytes can hold");
    CheckOneTake(rest);
  }
  fuzz::Check(Ask(bytes, piece) == Ask(bytes, bytes.size() + 1), "the answers depend on how the bytes arrived");
  return 0;
}
