/*
 * Turns the caller's screen into a flat array of cells, row by row, and lists where it differs
 * from the local one. Both arrays share that order, so index 81 is column 2 of row 2 on either
 * side.
 */
#include "support/screen_compare.h"

#include <sstream>

#include "platform/pc/cp437.h"
#include "support/caller_screen.h"

namespace {
constexpr int ReportedDifferences = 12;

bool Blank(const Cell& c) { return c.Ch == ' ' || c.Ch == 0; }

bool LookAlike(const Cell& a, const Cell& b) {
  // The foreground is masked off: blanks in 0x1E and 0x17 agree, while 0x9E differs from both by
  // its blink bit.
  if (Blank(a) && Blank(b)) return (a.Attr & 0xF0) == (b.Attr & 0xF0);
  return a == b;
}

std::string Shown(const Cell& c) {
  std::ostringstream s;
  s << "'" << (Blank(c) ? std::string(" ") : Cp437ToUtf8(c.Ch)) << "' " << std::hex << int(c.Attr);
  return s.str();
}
}  // namespace

ScreenCells CellsOf(const CallerScreen& screen) {
  ScreenCells cells;
  for (size_t i = 0; i < cells.size(); ++i) {
    cells[i] = screen.PcCell(static_cast<int>(i % ScreenCols) + 1, static_cast<int>(i / ScreenCols) + 1);
  }
  return cells;
}

std::string ScreenDifferences(const ScreenCells& local, const ScreenCells& caller) {
  std::ostringstream report;
  int count = 0;
  for (size_t i = 0; i < local.size(); ++i) {
    if (LookAlike(local[i], caller[i])) continue;
    // Counting goes on past the limit, so the closing total covers the whole screen.
    if (++count <= ReportedDifferences)
      report << "(" << i % ScreenCols + 1 << "," << i / ScreenCols + 1 << ") local " << Shown(local[i]) << " caller "
             << Shown(caller[i]) << "\n";
  }
  if (count > 0) report << count << " cells differ\n";
  return report.str();
}
