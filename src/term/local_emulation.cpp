// The cell operations behind the AVATAR and ANSI interpreters. They address
// the screen buffer directly and cut every area at the screen's edges and
// at the status rows, whatever the bytes asked for.
#include <algorithm>

#include "platform/pc/screen.h"
#include "session/session.h"
#include "term/local_emulation.h"
#include "term/terminal.h"
#include "platform/base/reset_registry.h"

namespace doorkit::internal {

EmulationState Emulation;
[[maybe_unused]] const bool EmulationResets = RegisterReset([] { Emulation = {}; });

namespace {

// The cursor's place in the buffer, 0-based.
int CursorCol0() { return CrtWhereX() - 1; }
int CursorRow0() { return CrtWhereY() - 1; }

bool IsInsertExempt(uint8_t c) { return (c >= 7 && c <= 10) || c == 13; }

uint8_t OneIfZero(uint8_t v) { return v == 0 ? 1 : v; }

}  // namespace

uint8_t EmulationBottomRow() { return StatusPage() != NoStatusPage ? 23 : 25; }

void ShowChar(uint8_t c) {
  if (Term.InsertMode && !IsInsertExempt(c)) {
    const int col = CursorCol0(), row = CursorRow0();
    if (col >= 0 && col < ScreenCols - 1 && row >= 0 && row < ScreenRows) {
      Cell* r = ScreenRow(row);
      std::copy_backward(r + col, r + ScreenCols - 1, r + ScreenCols);
    }
  }
  CrtWrite(c);
}

void ShowPlainText(const uint8_t* d, size_t n) {
  if (!Term.InsertMode) {
    CrtWriteShown(d, n);
    return;
  }
  for (size_t i = 0; i < n; ++i) ShowChar(d[i]);
}

void FillArea(uint8_t attr, uint8_t ch, uint8_t rows, uint8_t cols) {
  Crt.LocalAttr = attr;
  Term.RemoteAttr = attr;
  const int left = std::max(CursorCol0(), 0), top = std::max(CursorRow0(), 0);
  const int right = std::min(left + cols, static_cast<int>(ScreenCols));        // exclusive
  const int bottom = std::min(top + rows, static_cast<int>(EmulationBottomRow()));  // exclusive
  for (int y = top; y < bottom; ++y) std::fill(ScreenRow(y) + left, ScreenRow(y) + right, Cell{ch, attr});
  MarkScreenChanged();
}

void ScrollArea(bool up, uint8_t n, uint8_t top, uint8_t left, uint8_t bottom, uint8_t right) {
  const uint8_t lastRow = EmulationBottomRow();
  left = std::min<uint8_t>(OneIfZero(left), ScreenCols);
  right = std::min<uint8_t>(OneIfZero(right), ScreenCols);
  top = std::min(OneIfZero(top), lastRow);
  bottom = std::min(OneIfZero(bottom), lastRow);
  // An area turned inside out holds no cells; borrowing the window for it
  // would scroll whatever window is current instead.
  if (left > right || top > bottom) return;
  const CrtFrame saved = CrtSaveFrame();
  CrtWindow(left, top, right, bottom);
  const int height = bottom - top + 1;
  if (n == 0) {
    CrtClrScr();
  } else if (up) {
    CrtGotoXY(1, height);
    // Past the area's height every further line is blank anyway.
    for (int i = 0; i < std::min<int>(n, height); ++i) {
      CrtWrite('\r');
      CrtWrite('\n');
    }
  } else {
    CrtGotoXY(1, 1);
    for (int i = 0; i < std::min<int>(n, height); ++i) CrtInsLine();
  }
  CrtRestoreFrame(saved);
  MarkScreenChanged();
}

void DeleteCharAtCursor() {
  const int col = CursorCol0(), row = CursorRow0();
  if (col < 0 || col >= ScreenCols || row < 0 || row >= ScreenRows) return;
  Cell* r = ScreenRow(row);
  std::copy(r + col + 1, r + ScreenCols, r + col);
  r[ScreenCols - 1] = Cell{' ', Term.RemoteAttr};
  MarkScreenChanged();
}

}  // namespace doorkit::internal
