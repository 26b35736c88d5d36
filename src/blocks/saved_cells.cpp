#include "blocks/saved_cells.h"

#include <string>

#include "blocks/colour_attr.h"
#include "blocks/literal_write_scope.h"
#include "platform/pc/screen.h"
#include "platform/pc/text_device.h"
#include "term/terminal.h"

namespace doorkit::internal {

namespace {

// The screen block's layout (term/screen_save.h): a header, then the
// rectangle row by row, character and attribute a cell.
constexpr size_t BlockHeader = 8;
constexpr size_t BlockLeft = 0, BlockTop = 1, BlockWidth = 4, BlockHeight = 5;

// A saved character as the caller is sent it: a control character would act
// rather than show, so it goes as a blank (the sysop's screen gets the exact
// cell back from the block).
char SentChar(uint8_t c) { return c < 32 ? ' ' : static_cast<char>(c); }

}  // namespace

void SendSavedCells(const ScreenBlock& block) {
  if (!block) return;
  const std::vector<uint8_t>& b = *block;
  const int x = b[BlockLeft], y = b[BlockTop], w = b[BlockWidth], h = b[BlockHeight];
  const auto cell = [&](int row, int col) { return BlockHeader + static_cast<size_t>((row * w + col) * 2); };
  const bool reachesCorner = x + w - 1 >= CrtWindowWidth() && y + h - 1 >= CrtWindowHeight();
  // A backquote on the screen stays one on the way back.
  LiteralWriteScope literal;
  for (int row = 0; row < h; ++row) {
    DoorGotoXY(static_cast<uint8_t>(x), static_cast<uint8_t>(y + row));
    const int cols = reachesCorner && row == h - 1 ? w - 1 : w;
    // One write for each run of one colour.
    for (int col = 0; col < cols;) {
      const uint8_t attr = b[cell(row, col) + 1];
      std::string run;
      for (; col < cols && b[cell(row, col) + 1] == attr; ++col) run += SentChar(b[cell(row, col)]);
      SetDoorAttr(attr);
      Write(run);
    }
  }
}

}  // namespace doorkit::internal
