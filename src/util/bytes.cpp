/*
 * Puts words, long integers and counted strings together from single byte reads and writes, so the
 * bounds checks in GetByte and SetByte serve them all, and a value that straddles the end of the
 * image is read with zeros for its missing bytes or written only in part.
 */
#include "util/bytes.h"

#include <algorithm>

namespace doorkit::internal {

uint8_t GetByte(ConstImage img, size_t off) { return off < img.size() ? img[off] : 0; }

uint16_t GetWord(ConstImage img, size_t off) {
  return static_cast<uint16_t>(GetByte(img, off) | (GetByte(img, off + 1) << 8));
}

int16_t GetInteger(ConstImage img, size_t off) { return static_cast<int16_t>(GetWord(img, off)); }

int32_t GetLongint(ConstImage img, size_t off) {
  return static_cast<int32_t>(static_cast<uint32_t>(GetWord(img, off)) |
                              (static_cast<uint32_t>(GetWord(img, off + 2)) << 16));
}

std::string GetString(ConstImage img, size_t off, size_t n) {
  // A length byte of 200 in a field of 5 gives 5 characters. Characters beyond the image come back
  // as NULs; the text is not shortened.
  size_t len = std::min<size_t>(GetByte(img, off), n);
  std::string s;
  s.reserve(len);
  for (size_t i = 0; i < len; ++i) s += static_cast<char>(GetByte(img, off + 1 + i));
  return s;
}

void SetByte(Image img, size_t off, uint8_t v) {
  if (off < img.size()) img[off] = v;
}

void SetWord(Image img, size_t off, uint16_t v) {
  SetByte(img, off, static_cast<uint8_t>(v));
  SetByte(img, off + 1, static_cast<uint8_t>(v >> 8));
}

void SetInteger(Image img, size_t off, int16_t v) { SetWord(img, off, static_cast<uint16_t>(v)); }

void SetLongint(Image img, size_t off, int32_t v) {
  SetWord(img, off, static_cast<uint16_t>(static_cast<uint32_t>(v)));
  SetWord(img, off + 2, static_cast<uint16_t>(static_cast<uint32_t>(v) >> 16));
}

void SetString(Image img, size_t off, size_t n, const std::string& s) {
  size_t len = std::min(s.size(), n);
  // The length has one byte, so n must not exceed 255.
  SetByte(img, off, static_cast<uint8_t>(len));
  for (size_t i = 0; i < len; ++i) SetByte(img, off + 1 + i, static_cast<uint8_t>(s[i]));
}

}  // namespace doorkit::internal
