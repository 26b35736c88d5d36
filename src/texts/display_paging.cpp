#include "texts/display_paging.h"

#include "input/keys.h"
#include "platform/pc/screen.h"
#include "platform/pc/text_device.h"
#include "texts/language.h"
#include "util/strings.h"

namespace doorkit::internal {

namespace {
constexpr size_t PromptLimit = 80;
constexpr size_t PromptMinimum = 5;
}  // namespace

size_t CountPage(PageCount& count, std::string_view chunk, uint16_t screenLength) {
  size_t i = 0;
  for (; i < chunk.size() && count.Lines < screenLength; ++i) {
    if (count.Columns == 80) {
      // The terminal wrapped before this character.
      ++count.Lines;
      count.Columns = 0;
      continue;
    }
    switch (static_cast<uint8_t>(chunk[i])) {
      case 7:
        break;
      case 8:
        if (count.Columns > 1) --count.Columns;
        break;
      case 10:
        // Counting from 1, the 23rd line feed makes 24 and ends the page on a 24-line screen.
        ++count.Lines;
        break;
      case 12:
        count.Lines = 0;
        count.Columns = 0;
        break;
      case 13:
        count.Columns = 1;
        break;
      default:
        ++count.Columns;
    }
  }
  return i;
}

PagePrompt MakePagePrompt(const std::string& text) {
  std::string t = Cut(text, PromptLimit);
  // Five characters keep t[2] and substr(4) inside the text and leave something to show.
  if (t.size() < PromptMinimum) t = DefaultLangText(LangId::ContinuePrompt);
  PagePrompt p;
  p.Yes = UpCaseChar(t[0]);
  p.No = UpCaseChar(t[1]);
  p.NonStop = UpCaseChar(t[2]);
  p.Shown = t.substr(4);
  return p;
}

PageAnswer AskPage(const PagePrompt& prompt) {
  // Taken before the prompt sets colour 7, so the erase can restore it.
  const uint8_t saved = Crt.LocalAttr;
  Write("`A7:", prompt.Shown);
  PageAnswer answer;
  for (;;) {
    char key = GetKey();
    if (key == 0) {
      GetKey();  // the scan code of an extended key
      continue;
    }
    key = UpCaseChar(key);
    if (key == '\r') key = prompt.Yes;
    if (key == prompt.Yes) {
      answer = PageAnswer::Yes;
      break;
    }
    if (key == prompt.No) {
      answer = PageAnswer::No;
      break;
    }
    if (key == prompt.NonStop) {
      answer = PageAnswer::NonStop;
      break;
    }
  }
  std::string erase;
  // Steps back, blanks one character and steps back again.
  for (size_t i = 0; i < prompt.Shown.size(); ++i) erase += "\b \b";
  Write("`A", IntToStr(saved), ":", erase);
  return answer;
}

}  // namespace doorkit::internal
