#include "blocks/window.h"

#include <exception>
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

Window::Window(uint8_t x, uint8_t y, uint8_t w, uint8_t h, BoxStyle style, uint8_t colour)
    : unwinding_(std::uncaught_exceptions()), attr_(DoorAttr()), cursorX_(CrtWhereX()), cursorY_(CrtWhereY()) {
  SaveScreen(under_, x, y, w, h);
  DrawBox(x, y, w, h, style, colour);
}

Window::~Window() noexcept(false) {
  if (!under_) return;
  if (std::uncaught_exceptions() > unwinding_) {
    RestoreScreen(under_);
    return;
  }
  Redraw();
  SetDoorAttr(attr_);
  DoorGotoXY(static_cast<uint8_t>(cursorX_), static_cast<uint8_t>(cursorY_));
  // The block puts the sysop's screen back cell for cell; the caller's
  // terminal keeps the colour it was just sent.
  const uint8_t remote = Term.RemoteAttr;
  RestoreScreen(under_);
  Term.RemoteAttr = remote;
  Crt.LocalAttr = attr_;
}

void Window::Redraw() const {
  const std::vector<uint8_t>& b = *under_;
  const int x = b[BlockLeft], y = b[BlockTop], w = b[BlockWidth], h = b[BlockHeight];
  const auto cell = [&](int row, int col) { return BlockHeader + static_cast<size_t>((row * w + col) * 2); };
  // A backquote on the screen stays one on the way back.
  LiteralWriteScope literal;
  for (int row = 0; row < h; ++row) {
    DoorGotoXY(static_cast<uint8_t>(x), static_cast<uint8_t>(y + row));
    // One write for each run of one colour.
    for (int col = 0; col < w;) {
      const uint8_t attr = b[cell(row, col) + 1];
      std::string run;
      for (; col < w && b[cell(row, col) + 1] == attr; ++col) run += SentChar(b[cell(row, col)]);
      SetDoorAttr(attr);
      Write(run);
    }
  }
}

}  // namespace doorkit::internal
