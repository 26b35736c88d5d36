// Showing a display file: found by terminal type, sent 128 bytes at a time
// through the door output device, with page prompts and hot keys. An art
// file's SAUCE trailer is never sent, on any of the ways through. A file
// may show another through a control code; that nested display leaves the
// hot keys and the end handling to the one around it.
#include "texts/display_file.h"

#include <algorithm>

#include "input/keys.h"
#include "platform/base/run_error.h"
#include "platform/pc/text_device.h"
#include "platform/base/signals.h"
#include "serial/fossil.h"
#include "session/session.h"
#include "texts/display_paging.h"
#include "texts/display_sauce.h"
#include "texts/display_search.h"
#include "texts/language.h"
#include "util/bytes.h"
#include "platform/base/reset_registry.h"

namespace doorkit::internal {

DisplayState Display;
[[maybe_unused]] const bool DisplayResets = RegisterReset([] { Display = {}; });

namespace {

constexpr size_t ChunkSize = 128;

// Puts the in-display flag and the inherited pause back on every way out.
class DisplayScope {
 public:
  explicit DisplayScope(uint8_t pause) : nested_(Display.InDisplay), outerPause_(Display.Pause) {
    Display.InDisplay = true;
    Display.Pause = pause;
  }
  ~DisplayScope() {
    Display.InDisplay = nested_;
    Display.Pause = outerPause_;
  }
  DisplayScope(const DisplayScope&) = delete;
  DisplayScope& operator=(const DisplayScope&) = delete;
  bool Nested() const { return nested_; }

 private:
  bool nested_;
  uint8_t outerPause_;
};

// The file comes from the disk in large blocks, so that a long screen costs
// few reads, and goes to the output device 128 bytes at a time. Its end is
// where the picture ends, before any trailer.
class ChunkReader {
 public:
  explicit ChunkReader(DosFile& file) : file_(file), left_(DisplayedLength(file)) {}

  bool AtEnd() {
    if (at_ == block_.size()) Fill();
    return at_ == block_.size();
  }
  // A view into the block, good until the next call of AtEnd finds the
  // block used up: the caller has sent it all by then.
  std::string_view Next() {
    if (AtEnd()) return {};
    const size_t n = std::min(ChunkSize, block_.size() - at_);
    const std::string_view chunk = std::string_view(block_).substr(at_, n);
    at_ += n;
    return chunk;
  }

 private:
  static constexpr size_t BlockSize = 32 * 1024;
  void Fill() {
    block_.resize(static_cast<size_t>(std::min<long>(BlockSize, left_)));
    at_ = 0;
    if (block_.empty()) return;
    const long got = file_.Read(block_.data(), block_.size());
    if (got < 0) RunError(file_.LastError());
    block_.resize(static_cast<size_t>(got));
    left_ -= got;
  }
  DosFile& file_;
  long left_;  // bytes of the picture not yet read
  std::string block_;
  size_t at_ = 0;
};

// Waits until the line has sent everything or the carrier is gone; with
// hot keys, one of them ends the wait too.
void WaitLineDrained(bool hotKeys) {
  if (!hotKeys) {
    WaitOutputDrained();
    return;
  }
  while (OutputStillDraining()) {
    if (HotKeyPressed() || TerminationRequested()) return;
    PauseForDrain();
  }
}

}  // namespace

uint8_t DisplayFile(const std::string& name, const std::string& hotKeys, uint8_t pause) {
  DisplayScope scope(pause);
  const bool nested = scope.Nested();
  DosFile file;
  if (!OpenDisplayFile(name, CurrentDisplayPlaces(), file)) return DisplayResult::NotFound;
  if (!nested) SetHotKeys(hotKeys);

  const PagePrompt prompt = MakePagePrompt(LangText(LangId::ContinuePrompt));
  const uint16_t screenLength = GetWord(ExitImage(), Xi::ScreenLength);
  // With fewer than two lines a page could never show anything before its
  // prompt, so such screens are shown without stopping.
  bool paging = pause != 0 && screenLength >= MinPagedLength;
  PageCount count;
  ChunkReader reader(file);
  std::string_view chunk;
  for (;;) {
    if (chunk.empty() && reader.AtEnd()) break;
    if (!hotKeys.empty() && HotKeyPressed()) break;
    if (chunk.empty()) chunk = reader.Next();
    if (!paging) {
      Write(chunk);
      chunk = {};
      continue;
    }
    const size_t counted = CountPage(count, chunk, screenLength);
    if (counted > 0) Write(chunk.substr(0, counted));
    chunk.remove_prefix(counted);
    if (count.Lines != screenLength) continue;
    switch (AskPage(prompt)) {
      case PageAnswer::Yes:
        count.Lines = 1;
        break;
      case PageAnswer::NonStop:
        paging = false;
        Display.Pause = 0;  // files shown from this one go on without stopping too
        break;
      case PageAnswer::No:
        file.Close();
        // The hot keys must not outlive the display, or later output
        // would still be cut short by them.
        if (!nested) SetHotKeys("");
        return DisplayResult::NoKey;
    }
  }
  file.Close();
  if (nested) return DisplayResult::Done;

  uint8_t result = DisplayResult::Done;
  bool stopped = false;
  if (!hotKeys.empty() && HotKeyPressed()) {
    result = static_cast<uint8_t>(WaitHotKey());
    stopped = true;
  }
  if (!Session.LocalMode) WaitLineDrained(!hotKeys.empty());
  // Without hot keys any key typed during the display is the answer; a
  // display stopped by a hot key keeps that key as its answer.
  if (!stopped && HotKeyPressed()) result = static_cast<uint8_t>(WaitHotKey());
  SetHotKeys("");
  FlushKeys();
  return result;
}

}  // namespace doorkit::internal
