#pragma once
// Page prompts in a display: counting the lines a chunk of the file fills
// on the caller's screen, and the prompt's keys.
#include <cstdint>
#include <string>
#include <string_view>

namespace doorkit::internal {

struct PageCount {
  int Lines = 1;
  int Columns = 1;
};

// Counts characters of `chunk` from its start while the line count is below
// the screen length; returns how many were counted (they are the ones to
// write before the next prompt check).
size_t CountPage(PageCount& count, std::string_view chunk, uint16_t screenLength);

// Page prompts need at least two lines; shorter screens get none.
constexpr uint16_t MinPagedLength = 2;

struct PagePrompt {
  char Yes = 'Y', No = 'N', NonStop = '=';
  std::string Shown;  // from the fifth character on
};
// The prompt from a text: the yes, no and non-stop keys (upper-cased, as
// typed keys are), a blank, and what is shown, cut to 80 characters. A
// text too short to hold three keys, a blank and something to show is
// replaced by the built-in prompt.
PagePrompt MakePagePrompt(const std::string& text);

enum class PageAnswer { Yes, No, NonStop };
// Shows the prompt in colour 7, waits for one of its keys (Enter is yes),
// and erases it again in the colour that was in force.
PageAnswer AskPage(const PagePrompt& prompt);

}  // namespace doorkit::internal
