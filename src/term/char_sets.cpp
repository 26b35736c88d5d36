#include "term/char_sets.h"

namespace doorkit::internal {

CharSet CharRange(uint8_t first, uint8_t last) {
  CharSet s;
  for (unsigned c = first; c <= last; ++c) s.set(c);
  return s;
}

CharSet CharsOf(const std::string& chars) {
  CharSet s;
  for (unsigned char c : chars) s.set(c);
  return s;
}

}  // namespace doorkit::internal
