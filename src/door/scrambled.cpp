// Kept out of line on purpose: were it inlined next to a constant text, the
// optimiser could fold the shift away and store the plain text after all.
#include "door/scrambled.h"

std::string Unscramble(const std::string& scrambled) {
  std::string plain = scrambled;
  for (char& c : plain) c = static_cast<char>(static_cast<uint8_t>(static_cast<uint8_t>(c) - ScrambleShift));
  return plain;
}
