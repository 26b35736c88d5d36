// Placeholders until the input files are written.
#include "input/keys.h"
#include "input/line_input.h"

KeyState Keys;
LineInputSettings LineEditor;
bool KeyReady() { return false; }
char GetKey() { return 13; }
void FlushKeys() {}
char GetKeyIn(const std::string& a) { return a.empty() ? 0 : a[0]; }
bool InactivityWarning(uint16_t) { return false; }
// The int counter lets a range ending at 255 finish, where a uint8_t would wrap to 0 and loop
// forever; f above l gives an empty set.
CharSet CharRange(uint8_t f, uint8_t l) { CharSet s; for (int i = f; i <= l; ++i) s.set(i); return s; }
// Unsigned, so bytes from 80h up index 128 to 255.
CharSet CharsOf(const std::string& c) { CharSet s; for (unsigned char x : c) s.set(x); return s; }
uint8_t LineInput(std::string&, uint8_t, const CharSet&, const CharSet&, char) { return 13; }
