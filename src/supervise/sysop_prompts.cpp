// The sysop's commands that ask on the status rows. They read the local
// keyboard directly: neither time nor carrier is watched while the sysop
// decides, and the next poll takes the whole wait into account.
#include <algorithm>
#include <array>

#include "platform/console/console.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/screen.h"
#include "session/exit_info_fields.h"
#include "session/host_config.h"
#include "session/session.h"
#include "supervise/status_line.h"
#include "supervise/sysop_commands.h"
#include "texts/paging.h"
#include "util/strings.h"

namespace doorkit::internal {

namespace {

constexpr uint8_t Esc = 27;
constexpr uint8_t Backspace = 8;
constexpr uint8_t Enter = 13;

// With no status rows on show the prompt is drawn over the door's own two
// bottom lines; they are put back afterwards, since a redraw of page 10
// writes nothing there.
class BottomRows {
 public:
  BottomRows() : kept_(StatusPage() == NoStatusPage) {
    if (kept_) std::copy_n(ScreenRow(23), cells_.size(), cells_.begin());
  }
  void PutBack() {
    if (!kept_) return;
    std::copy(cells_.begin(), cells_.end(), ScreenRow(23));
    MarkScreenChanged();
  }

 private:
  bool kept_;
  std::array<Cell, 2 * ScreenCols> cells_{};
};

void PutPrompt(const std::string& row23) {
  ScreenPut(0, 23, Cut(PadRight(row23, ScreenCols), ScreenCols));
}

void PutBlankRow24() { ScreenPut(0, 24, CharStr(' ', ScreenCols)); }

uint8_t ReadLocalKey() {
  ConsoleRefresh(true);
  return static_cast<uint8_t>(BiosReadKey().Ch);
}


}  // namespace

void PagingOptions() {
  // The PC speaker has no sound to stop here.
  BottomRows rows;
  const uint8_t savedAttr = Crt.LocalAttr;
  Crt.LocalAttr = StatusColours();
  PutPrompt("Paging options: Paging Hours/Off/oN. (H/O/N)");
  PutBlankRow24();
  Crt.LocalAttr = savedAttr;

  const std::string choices = "HON";
  uint8_t key = 0;
  do {
    key = static_cast<uint8_t>(UpCaseChar(static_cast<char>(ReadLocalKey())));
  } while (key != Esc && (key == 0 || choices.find(static_cast<char>(key)) == std::string::npos));
  if (key != Esc) WritePageStat(static_cast<uint8_t>(choices.find(static_cast<char>(key)) + 1));
  RedrawStatusPage();
  rows.PutBack();
}

void ChangeSecurity() {
  BottomRows rows;
  const uint8_t savedAttr = Crt.LocalAttr;
  Crt.LocalAttr = StatusColours();
  uint32_t value = GetWord(ExitImage(), Xi::Security);
  bool firstKey = true;
  PutBlankRow24();
  uint8_t key = 0;
  for (;;) {
    PutPrompt("Enter new security: " + IntToStr(static_cast<int32_t>(value)) + "_");
    do {
      key = ReadLocalKey();
    } while (key != Backspace && key != Enter && key != Esc && (key < '0' || key > '9'));
    // Typing replaces the old level; backspace and Enter work on it.
    if (firstKey && key != Backspace && key != Enter) value = 0;
    firstKey = false;
    if (key == Enter || key == Esc) break;
    if (key == Backspace) {
      value /= 10;
    } else if (value * 10 + (key - '0') <= 65535) {
      value = value * 10 + (key - '0');
    }
  }
  if (key == Enter) ApplyLimits(static_cast<uint16_t>(value));
  RedrawStatusPage();
  rows.PutBack();
  Crt.LocalAttr = savedAttr;
}

}  // namespace doorkit::internal
