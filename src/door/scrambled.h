#pragma once
// The quiz's literal texts are kept shifted by one constant so that none of
// them stands in the program file as plain text. The compiler does the
// shifting (Scramble is consteval), so only the shifted bytes are ever
// emitted; Unscramble shifts them back at the moment a text is used.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "door/quiz.h"

constexpr uint8_t ScrambleShift = 0x5D;

template <size_t N>
struct ScrambledText {
  std::array<char, N> Bytes{};
  std::string Stored() const { return std::string(Bytes.begin(), Bytes.end()); }
  std::string Text() const { return Unscramble(Stored()); }
};

template <size_t N>
consteval ScrambledText<N - 1> Scramble(const char (&plain)[N]) {
  ScrambledText<N - 1> s;
  for (size_t i = 0; i + 1 < N; ++i) {
    s.Bytes[i] = static_cast<char>(static_cast<uint8_t>(static_cast<uint8_t>(plain[i]) + ScrambleShift));
  }
  return s;
}
