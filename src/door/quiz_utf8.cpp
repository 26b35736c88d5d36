#include "door/quiz_utf8.h"

#include <doorkit/text.h>

#include <cstdint>

using namespace doorkit;

bool IsUtf8WithHighBytes(std::string_view bytes) {
  bool high = false;
  for (size_t i = 0; i < bytes.size();) {
    const auto c = static_cast<uint8_t>(bytes[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    high = true;
    int need = 0;
    char32_t value = 0, least = 0;
    if (c >= 0xC2 && c <= 0xDF) {
      need = 1, value = c & 0x1F, least = 0x80;
    } else if (c >= 0xE0 && c <= 0xEF) {
      need = 2, value = c & 0x0F, least = 0x800;
    } else if (c >= 0xF0 && c <= 0xF4) {
      need = 3, value = c & 0x07, least = 0x10000;
    } else {
      return false;
    }
    if (i + static_cast<size_t>(need) >= bytes.size()) return false;  // cut short at the end
    for (int n = 1; n <= need; ++n) {
      const auto d = static_cast<uint8_t>(bytes[i + static_cast<size_t>(n)]);
      if ((d & 0xC0) != 0x80) return false;
      value = (value << 6) | (d & 0x3F);
    }
    if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return false;
    i += static_cast<size_t>(need) + 1;
  }
  return high;
}

std::optional<std::string> Utf8TextToCp437(std::string_view bytes) {
  return Utf8ToCp437(bytes);
}
