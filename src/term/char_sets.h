#pragma once
// Sets of characters, one bit per code page 437 byte: what a field accepts
// and which keys end it.
#include <bitset>
#include <cstdint>
#include <string>

namespace doorkit::internal {

using CharSet = std::bitset<256>;
CharSet CharRange(uint8_t first, uint8_t last);
CharSet CharsOf(const std::string& chars);

}  // namespace doorkit::internal
