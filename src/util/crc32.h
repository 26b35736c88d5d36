#pragma once
// The quiz's hash: the reflected CRC-32 (EDB88320h), table-driven, of the
// upper-cased text, preset FFFFFFFFh and without the final complement.
#include <cstddef>
#include <cstdint>
#include <string>

namespace doorkit::internal {

uint32_t UpdateCrc32(const uint8_t* bytes, size_t count, uint32_t crc);
int32_t TextCrc32(const std::string& text);

}  // namespace doorkit::internal
