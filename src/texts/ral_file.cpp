/*
 * Builds a whole language file in memory and takes one apart again. Both directions turn byte
 * offsets into index words and back with the same pair of functions. No length is stored, so a
 * text's size comes from where the next one starts, and the texts must lie back to back in number
 * order. Building throws on input that does not fit, while taking apart leaves out what it cannot
 * read.
 */
#include "texts/ral_file.h"

#include <stdexcept>
#include <vector>

#include "util/bytes.h"

namespace doorkit::internal {

// Words 255 and 256 both give offset 255, so the way back has to choose one of them.
uint32_t DecodeRalOffset(uint16_t word) { return word - word / 256u; }

uint16_t EncodeRalOffset(uint32_t offset) {
  if (offset > RalMaxOffset)
    throw std::length_error("language file too big: byte " + std::to_string(offset) +
                            " cannot be named by an index word (the last is " + std::to_string(RalMaxOffset) + ")");
  // w = o + k with k = w div 256: k = (o - 1) div 255 is the smallest k for
  // which 255k <= o < 255k + 256 holds, and it keeps FFFFh for the last offset.
  const uint32_t k = offset == 0 ? 0 : (offset - 1) / 255;
  // Offset 255 gives k = 0 and word 255; offset 256 gives k = 1 and word 257, which decodes as 257
  // - 1 = 256.
  return static_cast<uint16_t>(offset + k);
}

RalSpan RalTextSpan(uint32_t start, uint32_t end) {
  // Start 10 and end 14 give 3 characters after the attribute byte. Damaged offsets with end
  // before start wrap around as unsigned numbers and still give a count from 0 to 255.
  return RalSpan{start, static_cast<uint8_t>((end - start - 1) & 0xFF)};
}

std::string EncodeRal(const std::map<uint16_t, RalText>& texts) {
  if (texts.count(0)) throw std::invalid_argument("a language file has no text number 0 (texts count from 1)");
  const uint16_t n = texts.empty() ? 0 : texts.rbegin()->first;
  // The index comes first: with 3 as the highest number it takes 8 bytes, and text 1 starts at
  // byte 8.
  std::string out(2 + 2 * static_cast<size_t>(n), '\0');
  std::vector<uint16_t> words(n + 1u, 0);
  words[0] = n;
  const RalText blank;
  for (uint32_t i = 1; i <= n; ++i) {
    auto it = texts.find(static_cast<uint16_t>(i));
    const RalText& t = it == texts.end() ? blank : it->second;
    if (t.Text.size() > 255)
      throw std::length_error("text " + std::to_string(i) + " has " + std::to_string(t.Text.size()) +
                              " characters; a language text holds at most 255");
    if (out.size() > RalMaxOffset)
      throw std::length_error("language file too big: text " + std::to_string(i) + " would start at byte " +
                              std::to_string(out.size()) + ", beyond the last one an index word can name (" +
                              std::to_string(RalMaxOffset) + ")");
    words[i] = EncodeRalOffset(static_cast<uint32_t>(out.size()));
    // Even an empty text keeps its attribute byte: a start equal to the
    // next start would read as 255 characters.
    out += static_cast<char>(t.Attr);
    out += t.Text;
  }
  // The view is taken only now that the string has stopped growing, as an append could move its
  // bytes.
  Image img(reinterpret_cast<uint8_t*>(out.data()), out.size());
  for (uint32_t i = 0; i <= n; ++i) SetWord(img, 2 * i, words[i]);
  return out;
}

std::map<uint16_t, RalText> DecodeRal(const std::string& bytes) {
  std::map<uint16_t, RalText> texts;
  ConstImage img(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  if (bytes.size() < 2) return texts;
  const uint16_t n = GetWord(img, 0);
  const size_t size = bytes.size();
  for (uint32_t i = 1; i <= n; ++i) {
    if (2 * i + 2 > size) break;  // the index itself is cut short
    const uint32_t start = DecodeRalOffset(GetWord(img, 2 * i));
    uint32_t end = static_cast<uint32_t>(size);
    if (i < n) {
      if (2 * i + 4 > size) continue;
      end = DecodeRalOffset(GetWord(img, 2 * i + 2));
    }
    const RalSpan span = RalTextSpan(start, end);
    // A damaged text is left out alone; later ones may still lie within the file.
    if (static_cast<size_t>(span.Start) + 1 + span.Count > size) continue;
    texts[static_cast<uint16_t>(i)] = RalText{static_cast<uint8_t>(bytes[span.Start]), bytes.substr(span.Start + 1, span.Count)};
  }
  return texts;
}

}  // namespace doorkit::internal
