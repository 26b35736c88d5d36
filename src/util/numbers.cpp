// Numbers as text and back, and hexadecimal bytes.
#include <cstdint>

#include "util/strings.h"

namespace doorkit::internal {

Text IntToStr(int32_t value) {
  Text digits;
  while (value > 0) {
    // Digits come out lowest first, so each goes in front: 120 yields 0, then 2, then 1.
    digits.insert(digits.begin(), static_cast<char>('0' + value % 10));
    value /= 10;
  }
  return digits.empty() ? "0" : digits;
}

namespace {

int DigitValue(char c, int base) {
  int d = -1;
  if (c >= '0' && c <= '9') d = c - '0';
  else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
  else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
  // The base decides last: 'A' is 10, which base 10 refuses and base 16 takes.
  return d < base ? d : -1;
}

}  // namespace

int32_t StrToInt(const Text& s) {
  const Text t = TrimStr(s);
  size_t i = 0;
  bool negative = false;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
  int base = 10;
  // The sign stands before the hexadecimal mark, so "-$10" gives -16.
  if (i < t.size() && t[i] == '$') {
    base = 16;
    ++i;
  }
  if (i >= t.size()) return 0;
  // The magnitude may reach 2^31 for the most negative value.
  constexpr int64_t limit = int64_t{INT32_MAX} + 1;
  int64_t magnitude = 0;
  for (; i < t.size(); ++i) {
    const int d = DigitValue(t[i], base);
    if (d < 0) return 0;
    magnitude = magnitude * base + d;
    // Stopping inside the loop keeps a long run of digits from overflowing the 64-bit sum.
    if (magnitude > limit) return 0;
  }
  if (negative) return static_cast<int32_t>(-magnitude);
  // "-2147483648" has already been returned above, while "2147483648" gives 0.
  return magnitude > INT32_MAX ? 0 : static_cast<int32_t>(magnitude);
}

Text HexByte(uint8_t b) {
  static constexpr char Digits[] = "0123456789ABCDEF";
  return Text{Digits[b >> 4], Digits[b & 15]};
}

uint8_t HexToByte(const Text& s) {
  unsigned value = 0;
  for (char c : UpperStr(s)) {
    const int d = DigitValue(c, 16);
    // Other characters are skipped and only the last two digits count: "12F3" gives F3h.
    if (d >= 0) value = (value * 16 + static_cast<unsigned>(d)) & 0xFF;
  }
  return static_cast<uint8_t>(value);
}

}  // namespace doorkit::internal
