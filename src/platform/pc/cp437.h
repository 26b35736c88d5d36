#pragma once
// Code page 437 as the Unicode glyphs a PC screen shows, control range
// included (1 is a smiling face, 3 a heart, 24 an up arrow).
#include <cstdint>
#include <string>

namespace doorkit::internal {

char32_t Cp437ToUnicode(uint8_t c);
std::string Cp437ToUtf8(uint8_t c);
std::string Cp437TextToUtf8(const std::string& text);
// The code page 437 byte that shows as this character, or -1 when the code
// page has none. A blank is 32 (never 0, which a PC also shows as a blank).
int UnicodeToCp437(char32_t c);

}  // namespace doorkit::internal
