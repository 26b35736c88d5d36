#pragma once
// The caller's line spoken in UTF-8 while the door itself stays in code
// page 437: every text, display file and answer keeps its CP437 bytes, and
// only the bytes on the wire change. Bytes in, bytes out; it never touches
// a descriptor.
#include <cstdint>
#include <string>
#include <string_view>

// The bytes one code page 437 byte goes out as: below 80h the byte itself,
// above it the character the console shows for it, in UTF-8. Control
// characters and escape sequences therefore pass as they are.
std::string_view Utf8ForCp437(uint8_t c);

// The caller's UTF-8 turned back into code page 437, also when a character
// arrives split across reads. What cannot be typed in code page 437 becomes
// '?': a character the code page lacks, one that would arrive as a control
// character (its glyph is below 80h), a broken or overlong sequence, a lone
// continuation byte.
class Utf8Decoder {
 public:
  void Decode(std::string_view in, std::string& out);
  // A character left incomplete is given up: '?' for it.
  void Finish(std::string& out);
  void Reset() { need_ = 0; }

 private:
  void Complete(std::string& out);

  char32_t value_ = 0;
  char32_t least_ = 0;  // the smallest value its length may carry
  int need_ = 0;        // continuation bytes still to come
};
