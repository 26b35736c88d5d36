// Numbered texts, read from the open .RAL file on every call: the file is
// the host's, and the sysop may change it while callers are on.
#include <array>
#include <optional>

#include "texts/language.h"
#include "texts/ral_file.h"
#include "util/bytes.h"
#include "util/strings.h"

namespace doorkit::internal {

namespace {

// The stored attribute and characters of text n (1 <= n <= N), or nothing
// when a read fails (a truncated or damaged file).
std::optional<RalText> ReadStoredText(uint16_t n) {
  DosFile& file = Language.File;
  std::array<uint8_t, 4> words{};
  const bool last = n == Language.Count;
  if (file.Seek(2L * n) != 0 || file.ReadExact(words.data(), last ? 2 : 4) != 0) return std::nullopt;
  uint32_t end = 0;
  if (last) {
    const long size = file.Size();
    if (size < 0) return std::nullopt;
    end = static_cast<uint32_t>(size);
  } else {
    end = DecodeRalOffset(GetWord(words, 2));
  }
  const RalSpan span = RalTextSpan(DecodeRalOffset(GetWord(words, 0)), end);
  RalText text;
  std::string chars(span.Count, '\0');
  if (file.Seek(span.Start) != 0 || file.ReadExact(&text.Attr, 1) != 0 ||
      file.ReadExact(chars.data(), chars.size()) != 0)
    return std::nullopt;
  text.Text = std::move(chars);
  return text;
}

}  // namespace

std::string ShapeLangText(const std::string& stored, uint8_t attr) {
  std::string text = stored;
  const bool keyedPrompt = text.find('\xFF') != std::string::npos;
  while (!text.empty() && (text.back() == '\0' || text.back() == '\xFF')) text.pop_back();
  if (attr != 0) {
    const std::string code = "`A" + IntToStr(attr) + ":";
    // A prompt keeps its key letters first; one without a blank has none
    // to keep, so its code goes in front like any other text's.
    const size_t blank = keyedPrompt ? text.find(' ') : std::string::npos;
    text.insert(blank == std::string::npos ? 0 : blank + 1, code);
  }
  return Cut(text);
}

std::string LangText(uint16_t n) {
  std::string text;
  if (n != 0 && n <= Language.Count) {
    std::optional<RalText> stored = ReadStoredText(n);
    if (!stored) return {};
    text = ShapeLangText(stored->Text, stored->Attr);
  }
  if (text.empty()) text = DefaultLangText(n);
  return text;
}

}  // namespace doorkit::internal
