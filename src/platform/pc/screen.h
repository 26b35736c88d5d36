#pragma once
// The local text screen: an 80 x 25 array of cells (character, attribute),
// the PC's screen buffer, and the text-screen device that writes into it at
// a cursor inside a window. Nothing here can write outside the array.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace doorkit::internal {

constexpr int ScreenCols = 80;
constexpr int ScreenRows = 25;

struct Cell {
  uint8_t Ch = ' ';
  uint8_t Attr = 7;
  bool operator==(const Cell&) const = default;
};

struct LocalScreen {
  std::array<Cell, ScreenCols * ScreenRows> Cells{};
  // The window, in screen positions from 1 (inclusive).
  uint8_t WinLeft = 1, WinTop = 1, WinRight = ScreenCols, WinBottom = ScreenRows;
  // The cursor, in screen positions from 1; always inside the window.
  uint8_t CurX = 1, CurY = 1;
  // The attribute local writes are made in (bits 0-3 foreground with bit 3
  // as intensity, bits 4-6 background, bit 7 blink).
  uint8_t LocalAttr = 7;
  // Bumped on every change (once for a run of text) so the console knows
  // when to redraw.
  uint64_t Version = 0;
  uint32_t Bells = 0;
};
extern LocalScreen Crt;

void ResetScreen();

Cell& ScreenCell(int col0, int row0);  // 0-based, caller keeps inside 80 x 25
inline Cell* ScreenRow(int row0) { return &Crt.Cells[static_cast<size_t>(row0) * ScreenCols]; }
inline void MarkScreenChanged() { ++Crt.Version; }

// The windowed text-screen device (positions inside the window count from 1).
void CrtWindow(int left, int top, int right, int bottom);
void CrtGotoXY(int x, int y);  // ignored when outside the window
int CrtWhereX();
int CrtWhereY();
int CrtWindowHeight();
int CrtWindowWidth();
// Writes one character in LocalAttr: 7 bell, 8 left, 13 column 1, 10 down
// (scrolling the window), every other code shown; wraps at the right edge.
void CrtWrite(uint8_t c);
// CrtWrite for each of n characters, with one change to the screen's
// Version for them all.
void CrtWriteText(const uint8_t* d, size_t n);
// The same for characters of which the caller knows that none is 7, 8, 10
// or 13, so that they need no look before they are shown.
void CrtWriteShown(const uint8_t* d, size_t n);
void CrtClrScr();   // the window, in LocalAttr; cursor to its top left
void CrtClrEol();   // from the cursor to the window's right edge
void CrtInsLine();  // at the cursor row, the window below scrolls down
void CrtDelLine();  // at the cursor row, the window below scrolls up

// The window and the cursor together, for operations that borrow the window
// for a moment (an AVATAR scroll area) and must give it back unchanged.
struct CrtFrame {
  uint8_t WinLeft, WinTop, WinRight, WinBottom, CurX, CurY;
};
CrtFrame CrtSaveFrame();
void CrtRestoreFrame(const CrtFrame& frame);

// The text of the screen, code page 437 shown as UTF-8, trailing blanks and
// trailing empty rows dropped; what a headless door prints at its end.
std::string ScreenText();

}  // namespace doorkit::internal
