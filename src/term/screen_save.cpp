// A rectangle of the local screen copied into a block and back, for the
// times the door lends the screen to something else.
#include "platform/pc/screen.h"
#include "session/session.h"
#include "term/term_calls.h"
#include "term/screen_save.h"
#include "term/terminal.h"

namespace doorkit::internal {

namespace {

constexpr size_t HeaderSize = 8;
constexpr long RowBytes = ScreenCols * 2;
constexpr long BufferBytes = RowBytes * ScreenRows;

// The screen buffer as the PC lays it out: two bytes a cell, 160 a row.
uint8_t& BufferByte(long offset) {
  Cell& c = Crt.Cells[static_cast<size_t>(offset / 2)];
  return offset % 2 == 0 ? c.Ch : c.Attr;
}

// Copies one row of the rectangle between the buffer and the block. The
// rectangle is addressed as the buffer is, so one that runs past column 80
// continues on the next row; bytes that would lie outside the buffer are
// skipped (and saved as 0).
template <class Copy>
void ForEachByte(const std::vector<uint8_t>& block, Copy copy) {
  const int x = block[0], y = block[1], w = block[4], h = block[5];
  for (int r = 1; r <= h; ++r) {
    const long screen = static_cast<long>(y + r - 2) * RowBytes + static_cast<long>(x - 1) * 2;
    const size_t at = HeaderSize + static_cast<size_t>((r - 1) * w * 2);
    for (long i = 0; i < w * 2; ++i)
      if (screen + i >= 0 && screen + i < BufferBytes) copy(BufferByte(screen + i), at + static_cast<size_t>(i));
  }
}

}  // namespace

void SaveScreen(ScreenBlock& block, uint8_t x, uint8_t y, uint8_t w, uint8_t h) {
  block = std::make_unique<std::vector<uint8_t>>(HeaderSize + static_cast<size_t>(w) * h * 2, 0);
  std::vector<uint8_t>& b = *block;
  b[0] = x;
  b[1] = y;
  b[2] = static_cast<uint8_t>(CrtWhereX());
  b[3] = static_cast<uint8_t>(CrtWhereY());
  b[4] = w;
  b[5] = h;
  b[6] = Term.RemoteAttr;
  b[7] = StatusPage();
  if (w + h == 0) return;
  ForEachByte(b, [&](uint8_t& screen, size_t at) { b[at] = screen; });
}

void RestoreScreen(ScreenBlock& block) {
  if (!block) return;
  std::vector<uint8_t>& b = *block;
  CrtGotoXY(b[2], b[3]);
  Crt.LocalAttr = b[6];
  Term.RemoteAttr = b[6];
  ForEachByte(b, [&](uint8_t& screen, size_t at) { screen = b[at]; });
  MarkScreenChanged();
  if (b[4] + b[5] == 105 && TermCalls.RedrawStatusPage) TermCalls.RedrawStatusPage(b[7]);
  block.reset();
}

}  // namespace doorkit::internal
