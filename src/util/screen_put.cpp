// A direct write into the local screen buffer: no cursor move, nothing sent
// to the caller.
#include <algorithm>

#include "platform/base/run_error.h"
#include "platform/pc/screen.h"
#include "util/strings.h"

namespace doorkit::internal {

void ScreenPut(uint8_t col, uint8_t row, const Text& s) {
  if (row > 24) RunError(DosError::RangeOrScreen);
  size_t len = std::min<size_t>(s.size(), 80);
  // Columns above 79 are outside the contract; they write nothing rather
  // than land on the next row.
  len = col >= ScreenCols ? 0 : std::min<size_t>(len, ScreenCols - col);
  for (size_t i = 0; i < len; ++i) {
    Cell& cell = ScreenCell(col + static_cast<int>(i), row);
    cell.Ch = static_cast<uint8_t>(s[i]);
    cell.Attr = Crt.LocalAttr;
  }
  MarkScreenChanged();
}

}  // namespace doorkit::internal
