#pragma once
// What an ANSI caller's terminal shows after receiving the door's bytes:
// the test kit's caller screen (testing/caller_screen.h), with its cells
// also read back the way a PC screen holds them.
#include "platform/pc/screen.h"
#include "testing/caller_screen.h"

using doorkit::testing::CallerCell;
using doorkit::testing::Glyphs;

class CallerScreen : public doorkit::testing::CallerScreen {
 public:
  using doorkit::testing::CallerScreen::CallerScreen;
  // The cell as a PC screen would hold it: the code page 437 character ('?'
  // when the code page has none) and the attribute byte.
  ::Cell PcCell(int x, int y) const;
};
