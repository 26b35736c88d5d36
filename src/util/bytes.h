#pragma once
// Little-endian accessors for host-file images: byte arrays read and
// changed in place at their offsets. Reads past the end give 0 and writes
// past it are dropped, so a bad offset can never leave the image.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace doorkit::internal {

using Image = std::span<uint8_t>;
using ConstImage = std::span<const uint8_t>;

uint8_t GetByte(ConstImage img, size_t off);
uint16_t GetWord(ConstImage img, size_t off);
int16_t GetInteger(ConstImage img, size_t off);
int32_t GetLongint(ConstImage img, size_t off);
// A counted string of at most n characters (n + 1 bytes in the image); a
// length byte above n reads as n.
std::string GetString(ConstImage img, size_t off, size_t n);

void SetByte(Image img, size_t off, uint8_t v);
void SetWord(Image img, size_t off, uint16_t v);
void SetInteger(Image img, size_t off, int16_t v);
void SetLongint(Image img, size_t off, int32_t v);
// Stores the first n characters of s; the bytes after them keep their values.
void SetString(Image img, size_t off, size_t n, const std::string& s);

}  // namespace doorkit::internal
