#include "platform/pc/screen.h"

#include <algorithm>
#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/pc/cp437.h"
#include "platform/base/reset_registry.h"

namespace doorkit::internal {

LocalScreen Crt;
[[maybe_unused]] const bool ScreenResets = RegisterReset(ResetScreen);

void ResetScreen() { Crt = LocalScreen{}; }

Cell& ScreenCell(int col0, int row0) {
  col0 = std::clamp(col0, 0, ScreenCols - 1);
  row0 = std::clamp(row0, 0, ScreenRows - 1);
  return Crt.Cells[static_cast<size_t>(row0) * ScreenCols + col0];
}

void CrtWindow(int left, int top, int right, int bottom) {
  if (left < 1 || top < 1 || right > ScreenCols || bottom > ScreenRows || left > right || top > bottom) return;
  Crt.WinLeft = static_cast<uint8_t>(left);
  Crt.WinTop = static_cast<uint8_t>(top);
  Crt.WinRight = static_cast<uint8_t>(right);
  Crt.WinBottom = static_cast<uint8_t>(bottom);
  Crt.CurX = Crt.WinLeft;
  Crt.CurY = Crt.WinTop;
}

void CrtGotoXY(int x, int y) {
  const int sx = Crt.WinLeft + x - 1;
  const int sy = Crt.WinTop + y - 1;
  if (x < 1 || y < 1 || sx > Crt.WinRight || sy > Crt.WinBottom) return;
  Crt.CurX = static_cast<uint8_t>(sx);
  Crt.CurY = static_cast<uint8_t>(sy);
}

int CrtWhereX() { return Crt.CurX - Crt.WinLeft + 1; }
int CrtWhereY() { return Crt.CurY - Crt.WinTop + 1; }
int CrtWindowHeight() { return Crt.WinBottom - Crt.WinTop + 1; }
int CrtWindowWidth() { return Crt.WinRight - Crt.WinLeft + 1; }

namespace {

// Every code but these four is shown as a character.
constexpr bool IsShown(uint8_t c) {
  constexpr uint32_t Acting = (1u << 7) | (1u << 8) | (1u << 10) | (1u << 13);
  return c > 13 || ((Acting >> c) & 1) == 0;
}

static_assert(sizeof(Cell) == 2 && offsetof(Cell, Ch) == 0 && offsetof(Cell, Attr) == 1);

// Cells are written eight at a time where there are eight: the runs between
// a display's colour changes are short, so the last eight are written again
// overlapping rather than one at a time.
void PutCells(Cell* at, const uint8_t* d, size_t k, uint8_t attr) {
  size_t j = 0;
#if defined(__SSE2__)
  if (k >= 8) {
    const __m128i a = _mm_set1_epi8(static_cast<char>(attr));
    const auto put = [&](size_t from) {
      const __m128i chars = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(d + from));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(at + from), _mm_unpacklo_epi8(chars, a));
    };
    for (; j + 8 <= k; j += 8) put(j);
    if (j < k) put(k - 8);
    return;
  }
#endif
  for (; j < k; ++j) at[j] = Cell{d[j], attr};
}

void FillCells(Cell* at, size_t k, Cell c) {
  size_t j = 0;
#if defined(__SSE2__)
  if (k >= 8) {
    const __m128i v = _mm_set1_epi16(static_cast<short>(c.Ch | (c.Attr << 8)));
    const auto put = [&](size_t from) { _mm_storeu_si128(reinterpret_cast<__m128i*>(at + from), v); };
    for (; j + 8 <= k; j += 8) put(j);
    if (j < k) put(k - 8);
    return;
  }
#endif
  for (; j < k; ++j) at[j] = c;
}

// Columns from..to (screen positions, inclusive) of one row, in LocalAttr.
void BlankRow(int row, int from, int to) {
  from = std::max(from, 1);  // a cursor set from outside may stand at 0
  if (from > to) return;
  Cell* r = ScreenRow(row - 1);
  FillCells(r + from - 1, static_cast<size_t>(to - from + 1), Cell{' ', Crt.LocalAttr});
}

// The window's columns of one row copied onto another, whole.
void CopyWindowRow(int from, int to) {
  const Cell* src = ScreenRow(from - 1) + Crt.WinLeft - 1;
  std::copy(src, src + CrtWindowWidth(), ScreenRow(to - 1) + Crt.WinLeft - 1);
}

// Moves rows [top+1, bottom] of the window up one and blanks the bottom.
void ScrollUp(int top) {
  for (int y = top; y < Crt.WinBottom; ++y) CopyWindowRow(y + 1, y);
  BlankRow(Crt.WinBottom, Crt.WinLeft, Crt.WinRight);
}

void ScrollDown(int top) {
  for (int y = Crt.WinBottom; y > top; --y) CopyWindowRow(y - 1, y);
  BlankRow(top, Crt.WinLeft, Crt.WinRight);
}

void LineFeed() {
  if (Crt.CurY < Crt.WinBottom)
    ++Crt.CurY;
  else
    ScrollUp(Crt.WinTop);
}

// Characters that are all shown, from the cursor on, a row at a time.
void ShowAll(const uint8_t* d, size_t n) {
  const uint8_t attr = Crt.LocalAttr;
  for (size_t i = 0; i < n;) {
    const int x = Crt.CurX;
    // A cursor set from outside the window's row (a watched node's screen
    // is taken over as it comes) takes one character at its cell, cut to
    // the screen, as CrtWrite would: nothing lands outside the array.
    const size_t k = x >= 1 && x <= Crt.WinRight ? std::min<size_t>(n - i, static_cast<size_t>(Crt.WinRight - x + 1)) : 1;
    Cell* at = &ScreenCell(x - 1, Crt.CurY - 1);
    PutCells(at, d + i, k, attr);
    i += k;
    if (x + static_cast<int>(k) <= Crt.WinRight) {
      Crt.CurX = static_cast<uint8_t>(x + k);
    } else {
      Crt.CurX = Crt.WinLeft;
      LineFeed();
    }
  }
}

// One of the codes that are not shown: 7, 8, 10 or 13.
void ActOn(uint8_t c) {
  switch (c) {
    case 7:
      ++Crt.Bells;
      break;
    case 8:
      if (Crt.CurX > Crt.WinLeft) --Crt.CurX;
      break;
    case 13:
      Crt.CurX = Crt.WinLeft;
      break;
    default:  // 10
      LineFeed();
  }
}

// The run of shown characters at the start of d; returns its length.
size_t ShowRun(const uint8_t* d, size_t n) {
  size_t shown = 0;
  while (shown < n && IsShown(d[shown])) ++shown;
  ShowAll(d, shown);
  return shown;
}

}  // namespace

void CrtWriteText(const uint8_t* d, size_t n) {
  if (n == 0) return;
  for (size_t i = 0; i < n;) {
    // Shown characters first: nearly everything written is one.
    i += ShowRun(d + i, n - i);
    if (i == n) break;
    ActOn(d[i++]);
  }
  // Those who watch the screen look again after a change, not count them.
  MarkScreenChanged();
}

void CrtWrite(uint8_t c) {
  // A character that is shown, first: nearly everything written is one.
  if (IsShown(c)) {
    ScreenCell(Crt.CurX - 1, Crt.CurY - 1) = Cell{c, Crt.LocalAttr};
    if (Crt.CurX < Crt.WinRight) {
      ++Crt.CurX;
    } else {
      Crt.CurX = Crt.WinLeft;
      LineFeed();
    }
  } else {
    ActOn(c);
  }
  MarkScreenChanged();
}

void CrtWriteShown(const uint8_t* d, size_t n) {
  if (n == 0) return;
  ShowAll(d, n);
  MarkScreenChanged();
}

void CrtClrScr() {
  for (int y = Crt.WinTop; y <= Crt.WinBottom; ++y) BlankRow(y, Crt.WinLeft, Crt.WinRight);
  Crt.CurX = Crt.WinLeft;
  Crt.CurY = Crt.WinTop;
  MarkScreenChanged();
}

void CrtClrEol() {
  BlankRow(Crt.CurY, Crt.CurX, Crt.WinRight);
  MarkScreenChanged();
}

void CrtInsLine() {
  ScrollDown(Crt.CurY);
  MarkScreenChanged();
}

void CrtDelLine() {
  ScrollUp(Crt.CurY);
  MarkScreenChanged();
}

CrtFrame CrtSaveFrame() {
  return CrtFrame{Crt.WinLeft, Crt.WinTop, Crt.WinRight, Crt.WinBottom, Crt.CurX, Crt.CurY};
}

void CrtRestoreFrame(const CrtFrame& f) {
  CrtWindow(f.WinLeft, f.WinTop, f.WinRight, f.WinBottom);
  // Only a cursor inside the window is taken back, so the device's rule
  // that the cursor never leaves the window holds whatever the frame says.
  if (f.CurX >= Crt.WinLeft && f.CurX <= Crt.WinRight && f.CurY >= Crt.WinTop && f.CurY <= Crt.WinBottom) {
    Crt.CurX = f.CurX;
    Crt.CurY = f.CurY;
  }
}

std::string ScreenText() {
  std::string out;
  int lastRow = -1;
  std::array<std::string, ScreenRows> rows;
  for (int y = 0; y < ScreenRows; ++y) {
    int end = ScreenCols;
    while (end > 0 && (ScreenCell(end - 1, y).Ch == ' ' || ScreenCell(end - 1, y).Ch == 0)) --end;
    for (int x = 0; x < end; ++x) rows[y] += Cp437ToUtf8(ScreenCell(x, y).Ch);
    if (end > 0) lastRow = y;
  }
  for (int y = 0; y <= lastRow; ++y) {
    out += rows[y];
    out += '\n';
  }
  return out;
}

}  // namespace doorkit::internal
