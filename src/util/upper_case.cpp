// Upper case in code page 437: a-z and the eight accented letters that
// have a capital in the code page.
#include <array>

#include "util/strings.h"

namespace doorkit::internal {

namespace {

constexpr std::array<std::array<uint8_t, 2>, 8> AccentedCapitals = {{
    {0x81, 0x9A},  // u with diaeresis
    {0x94, 0x99},  // o with diaeresis
    {0x82, 0x90},  // e with acute
    {0xA4, 0xA5},  // n with tilde
    {0x84, 0x8E},  // a with diaeresis
    {0x87, 0x80},  // c with cedilla
    {0x91, 0x92},  // ae ligature
    {0x86, 0x8F},  // a with ring
}};

}  // namespace

char UpCaseChar(char c) {
  const auto u = static_cast<unsigned char>(c);
  if (u >= 'a' && u <= 'z') return static_cast<char>(u - 32);
  for (const auto& pair : AccentedCapitals)
    if (pair[0] == u) return static_cast<char>(pair[1]);
  return c;
}

Text UpperStr(const Text& s) {
  Text t = Cut(s);
  for (char& c : t) c = UpCaseChar(c);
  return t;
}

}  // namespace doorkit::internal
