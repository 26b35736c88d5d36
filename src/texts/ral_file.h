#pragma once
// The layout of a .RAL language file: a count N, N index words (a stored
// word w gives the offset w - w div 256), and at each offset an attribute
// byte followed by the text. Used to read texts and to build files.
#include <cstdint>
#include <map>
#include <string>

namespace doorkit::internal {

struct RalText {
  uint8_t Attr = 0;
  std::string Text;
};

// The highest start offset an index word can name (the word FFFFh). A text
// may run past it, but none may start beyond it.
constexpr uint32_t RalMaxOffset = 65280;

// The bytes of a file holding the given texts (numbers without an entry are
// empty texts without colour); N is the highest number given. Throws
// std::length_error when a text is longer than 255 characters or would
// start beyond RalMaxOffset (the file is too big for its index), and
// std::invalid_argument for the text number 0, which has no index slot.
std::string EncodeRal(const std::map<uint16_t, RalText>& texts);
// Every text of a file with its attribute and its characters as stored
// (trailing 0 and 255 kept, no colour code or default applied), so that a
// decoded file encodes back to the same texts; damaged parts are skipped.
std::map<uint16_t, RalText> DecodeRal(const std::string& bytes);
// The stored index word for a byte offset (the smallest word that decodes
// to it; throws std::length_error above RalMaxOffset), and back.
uint16_t EncodeRalOffset(uint32_t offset);
uint32_t DecodeRalOffset(uint16_t word);

// Where a text's characters lie, given its start offset and the start of
// the next text (or the file size for the last one): the attribute byte at
// Start, then Count characters, (end - start - 1) taken modulo 256.
struct RalSpan {
  uint32_t Start = 0;
  uint8_t Count = 0;
};
RalSpan RalTextSpan(uint32_t start, uint32_t end);

}  // namespace doorkit::internal
