// Arbitrary language table and language file: Language.Ra picks the
// caller's language and its .RAL file, the .RAL file holds the numbered
// texts. The door's reader, which seeks in the open file for every text,
// must give what the layout gives when the whole file is decoded at once
// (or the built-in text where that is empty), and no text is longer than
// 255 characters. A decoded file must encode back to the same texts.
//
// Input: the caller's language number, a flags byte (bit 0: ENGLISH.RAL is
// there as the last fallback), the length of the Language.Ra image as a
// word, that image, then the .RAL file. Every record's .RAL path is made
// FUZZ.RAL, the file written here.
#include <map>
#include <stdexcept>
#include <string>

#include "fuzz_kit.h"
#include "texts/language.h"
#include "texts/language_load.h"
#include "texts/ral_file.h"

namespace {

void CheckRoundTrip(const std::string& ral, const std::map<uint16_t, RalText>& decoded) {
  std::string encoded;
  try {
    encoded = EncodeRal(decoded);
  } catch (const std::length_error&) {
    return;  // texts too many or too long for an index to name
  }
  const std::map<uint16_t, RalText> again = DecodeRal(encoded);
  for (const auto& [n, text] : decoded) {
    const auto it = again.find(n);
    fuzz::Check(it != again.end() && it->second.Attr == text.Attr && it->second.Text == text.Text,
                "a decoded text encodes back to itself");
  }
  for (const auto& [n, text] : again)
    if (!decoded.count(n)) fuzz::Check(text.Attr == 0 && text.Text.empty(), "only blanks where texts were damaged");
  (void)ral;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Input in(data, size);
  const uint8_t language = in.Byte();
  const uint8_t flags = in.Byte();
  std::string table = in.Take(in.Word());
  const std::string ral = in.Rest();
  for (size_t record = 0; record + LanguageRecordSize <= table.size(); record += LanguageRecordSize)
    SetString(Image(reinterpret_cast<uint8_t*>(table.data()) + record, LanguageRecordSize), 22, 60, "FUZZ.RAL");

  fuzz::Reset();
  fuzz::WriteFile("LANGUAGE.RA", table);
  fuzz::WriteFile("FUZZ.RAL", ral);
  if (flags & 1) fuzz::WriteFile("ENGLISH.RAL", ral);
  Session.ExitInfo[Xi::Language] = language;

  const std::map<uint16_t, RalText> decoded = DecodeRal(ral);
  CheckRoundTrip(ral, decoded);

  fuzz::Guarded([&] {
    LoadLanguage();
    const uint16_t count = Language.Count;
    fuzz::Check(count == 0 || (ral.size() >= 2 && count == GetWord(ConstImage(reinterpret_cast<const uint8_t*>(ral.data()), 2), 0)),
                "N is the file's first word");
    for (uint32_t n = 0; n <= std::min<uint32_t>(count + 3u, 300u); ++n) {
      const std::string text = LangText(static_cast<uint16_t>(n));
      fuzz::Check(text.size() <= 255, "a language text");
      if (n == 0 || n > count) continue;
      const auto it = decoded.find(static_cast<uint16_t>(n));
      if (it == decoded.end()) continue;
      std::string expected = ShapeLangText(it->second.Text, it->second.Attr);
      if (expected.empty()) expected = DefaultLangText(static_cast<uint16_t>(n));
      fuzz::Check(text == expected, "the text read from the file is the text the layout holds");
    }
    for (uint16_t n : {uint16_t{65535}, LangId::MacroStarts, LangId::ContinuePrompt}) fuzz::Check(LangText(n).size() <= 255, "a language text");
    CloseLanguage();
  });
  return 0;
}
