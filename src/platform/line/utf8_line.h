#pragma once
// The caller's line spoken in UTF-8 while the door itself stays in code
// page 437: every text, display file and answer keeps its CP437 bytes, and
// only the bytes on the wire change. Bytes in, bytes out; it never touches
// a descriptor.
#include <cstdint>
#include <string>
#include <string_view>

namespace doorkit::internal {

// The bytes one code page 437 byte goes out as: below 80h the byte itself,
// above it the character the console shows for it, in UTF-8. Control
// characters and escape sequences therefore pass as they are.
std::string_view Utf8ForCp437(uint8_t c);

// Utf8ForCp437 over a run, handed to emit piece by piece with no copy
// between: the bytes below 80h in runs as they are, each byte above as its
// character.
template <typename Emit>
void Utf8ForCp437Runs(std::string_view cp437, Emit&& emit) {
  size_t start = 0;
  for (size_t i = 0; i < cp437.size(); ++i) {
    const auto c = static_cast<uint8_t>(cp437[i]);
    if (c < 0x80) continue;
    if (i > start) emit(cp437.substr(start, i - start));
    emit(Utf8ForCp437(c));
    start = i + 1;
  }
  if (start < cp437.size()) emit(cp437.substr(start));
}

// The caller's UTF-8 turned back into code page 437, also when a character
// arrives split across reads.
//
// Strict, for a caller whose terminal speaks UTF-8: what cannot be typed in
// code page 437 becomes '?': a character the code page lacks, one that would
// arrive as a control character (its glyph is below 80h), a broken or
// overlong sequence, a lone continuation byte.
//
// Lenient, for keys that may be either: a BBS that translates the door's
// code page 437 for a UTF-8 caller passes that caller's keys on as UTF-8,
// while a code page 437 caller's typing practically never forms a valid
// sequence of a character the code page has. So only such a sequence becomes
// its code page 437 byte; every other byte, a valid sequence of a character
// the code page lacks included, passes as it came.
class Utf8Decoder {
 public:
  enum class Mode : uint8_t { Strict, Lenient };
  explicit Utf8Decoder(Mode mode = Mode::Strict) : mode_(mode) {}

  void Decode(std::string_view in, std::string& out);
  // A character left incomplete is given up: '?' for it, or its bytes as
  // they came.
  void Finish(std::string& out);
  bool Lenient() const { return mode_ == Mode::Lenient; }
  // A character begun and waiting for the rest of its bytes.
  bool Pending() const { return need_ > 0; }
  // How many of its bytes have come.
  size_t Held() const { return held_; }
  void Reset() { need_ = 0, held_ = 0; }

 private:
  void Complete(std::string& out);
  // The bytes held make no code page 437 character.
  void Reject(std::string& out);

  Mode mode_;
  char32_t value_ = 0;
  char32_t least_ = 0;  // the smallest value its length may carry
  int need_ = 0;        // continuation bytes still to come
  char bytes_[4] = {};  // as they came
  uint8_t held_ = 0;
};

}  // namespace doorkit::internal
