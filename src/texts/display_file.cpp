// Showing a display file: found by terminal type, sent 128 bytes at a time
// through the door output device, with page prompts and hot keys. A file
// may show another through a control code; that nested display leaves the
// hot keys and the end handling to the one around it.
#include "texts/display_file.h"

#include "input/keys.h"
#include "platform/fossil_driver.h"
#include "platform/idle_wait.h"
#include "platform/run_error.h"
#include "platform/text_device.h"
#include "serial/fossil.h"
#include "session/session.h"
#include "texts/display_paging.h"
#include "texts/display_search.h"
#include "texts/language.h"
#include "util/bytes.h"

DisplayState Display;

namespace {

constexpr size_t ChunkSize = 128;
constexpr uint16_t PromptText = 68;
// Nothing reports the line's last byte leaving, so a drain looks again
// this often rather than sleeping until the next timer.
constexpr int DrainCheckMs = 10;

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

bool AtEnd(const DosFile& file) { return file.Position() >= file.Size(); }

std::string ReadChunk(DosFile& file) {
  std::string chunk(ChunkSize, '\0');
  const long got = file.Read(chunk.data(), chunk.size());
  if (got < 0) RunError(file.LastError());
  chunk.resize(static_cast<size_t>(got));
  return chunk;
}

// Waits until the line has sent everything or the carrier is gone; with
// hot keys, one of them ends the wait too.
void WaitLineDrained(bool hotKeys) {
  if (!hotKeys) {
    WaitOutputDrained();
    return;
  }
  constexpr uint16_t Watched = FossilBits::OutputEmpty | FossilBits::Carrier;
  while ((FossilStatus() & Watched) == FossilBits::Carrier) {
    if (HotKeyPressed()) return;
    IdleWait(DrainCheckMs);
  }
}

}  // namespace

uint8_t DisplayFile(const std::string& name, const std::string& hotKeys, uint8_t pause) {
  DisplayScope scope(pause);
  const bool nested = scope.Nested();
  DosFile file;
  if (!OpenDisplayFile(name, CurrentDisplayPlaces(), file)) return DisplayResult::NotFound;
  if (!nested) SetHotKeys(hotKeys);

  const PagePrompt prompt = MakePagePrompt(LangText(PromptText));
  const uint16_t screenLength = GetWord(ExitImage(), Xi::ScreenLength);
  // With fewer than two lines a page could never show anything before its
  // prompt, so such screens are shown without stopping.
  bool paging = pause != 0 && screenLength >= MinPagedLength;
  PageCount count;
  std::string chunk;
  for (;;) {
    if (chunk.empty() && AtEnd(file)) break;
    if (!hotKeys.empty() && HotKeyPressed()) break;
    if (chunk.empty()) {
      chunk = ReadChunk(file);
      if (chunk.empty()) break;  // the file grew shorter while shown
    }
    if (!paging) {
      Write(chunk);
      chunk.clear();
      continue;
    }
    const size_t counted = CountPage(count, chunk, screenLength);
    if (counted > 0) Write(std::string_view(chunk).substr(0, counted));
    chunk.erase(0, counted);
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
