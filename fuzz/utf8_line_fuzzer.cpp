// Any bytes from the caller through the UTF-8 line decoder, strict (a
// caller whose terminal speaks UTF-8) and lenient (keys that may be either
// code page). The result is the same however the bytes are split across
// reads, and is what reading the whole input at once by the rules of
// utf8_line.h gives; no more bytes come out than went in; every byte below
// 80h that comes out came in as itself, so no multi-byte sequence becomes
// a control character or an escape sequence (strict adds only '?'). Code
// page 437 sent as UTF-8 and read back is itself in both modes, and its
// UTF-8 is well formed.
//
// Input: a flags byte (bit 0: lenient), a byte giving the size of the
// pieces, two bytes giving a place to split at, then the caller's bytes
// (also taken as code page 437 text the door sends).
#include <string>
#include <vector>

#include "fuzz_kit.h"
#include "platform/pc/cp437.h"
#include "platform/line/utf8_line.h"

namespace {

struct Decoded {
  std::string Out;
  bool Pending = false;
  size_t Held = 0;
  bool operator==(const Decoded&) const = default;
};

Decoded Decode(Utf8Decoder::Mode mode, const std::vector<std::string_view>& reads) {
  Utf8Decoder decoder(mode);
  Decoded d;
  for (std::string_view read : reads) decoder.Decode(read, d.Out);
  d.Pending = decoder.Pending();
  d.Held = decoder.Held();
  fuzz::Check(d.Pending == (d.Held > 0), "a character held without waiting, or waiting with nothing held");
  fuzz::Check(d.Held <= 3, "more held than a character's first three bytes");
  decoder.Finish(d.Out);
  fuzz::Check(!decoder.Pending() && decoder.Held() == 0, "a character still held after the end");
  return d;
}

std::vector<std::string_view> Pieces(std::string_view in, size_t size) {
  std::vector<std::string_view> reads;
  for (size_t at = 0; at < in.size(); at += size) reads.push_back(in.substr(at, size));
  return reads;
}

// The rules read off the whole input at once: a lead byte and as many
// continuation bytes as it calls for make a character, which is its code
// page 437 byte when the code page has it in its upper half; anything else
// (a sequence cut short, overlong, a surrogate, past U+10FFFF, a character
// the upper half lacks, a stray byte) is rejected: '?' when strict, its
// bytes as they came when lenient.
std::string Reference(std::string_view in, bool lenient) {
  std::string out;
  auto reject = [&](std::string_view bytes) {
    if (lenient)
      out.append(bytes);
    else
      out += '?';
  };
  size_t i = 0;
  while (i < in.size()) {
    const auto c = static_cast<uint8_t>(in[i]);
    if (c < 0x80) {
      out += in[i++];
      continue;
    }
    size_t need = 0;
    char32_t value = 0, least = 0;
    if (c >= 0xC2 && c <= 0xDF)
      need = 1, value = c & 0x1F, least = 0x80;
    else if (c >= 0xE0 && c <= 0xEF)
      need = 2, value = c & 0x0F, least = 0x800;
    else if (c >= 0xF0 && c <= 0xF4)
      need = 3, value = c & 0x07, least = 0x10000;
    size_t j = i + 1;
    while (need > 0 && j < in.size() && j - i - 1 < need && (static_cast<uint8_t>(in[j]) & 0xC0) == 0x80)
      value = (value << 6) | (static_cast<uint8_t>(in[j++]) & 0x3F);
    const bool whole = need > 0 && j - i - 1 == need;
    const bool valid = whole && value >= least && value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF);
    const int b = valid ? UnicodeToCp437(value) : -1;
    if (b >= 0x80)
      out += static_cast<char>(b);
    else
      reject(in.substr(i, j - i));
    i = j;
  }
  return out;
}

std::string Below80(std::string_view text, bool withQuestionMarks) {
  std::string low;
  for (char ch : text)
    if (static_cast<uint8_t>(ch) < 0x80 && (withQuestionMarks || ch != '?')) low += ch;
  return low;
}

void CheckDecoder(Utf8Decoder::Mode mode, std::string_view bytes, size_t piece, size_t split) {
  const bool lenient = mode == Utf8Decoder::Mode::Lenient;
  const Decoded whole = Decode(mode, {bytes});
  fuzz::Check(Decode(mode, {bytes.substr(0, split), bytes.substr(split)}) == whole, "a split changed the result");
  fuzz::Check(Decode(mode, Pieces(bytes, piece)) == whole, "reading in pieces changed the result");
  fuzz::Check(whole.Out == Reference(bytes, lenient), "the caller's bytes as the rules read them");
  fuzz::Check(whole.Out.size() <= bytes.size(), "more bytes out than in");
  // Strict mode adds question marks, and nothing else below 80h.
  fuzz::Check(Below80(whole.Out, lenient) == Below80(bytes, lenient), "a byte below 80h made of other bytes");
}

void CheckRoundTrip(std::string_view text, size_t piece) {
  std::string utf8;
  for (char ch : text) {
    const std::string_view u = Utf8ForCp437(static_cast<uint8_t>(ch));
    const auto c = static_cast<uint8_t>(ch);
    if (c < 0x80) {
      fuzz::Check(u.size() == 1 && u[0] == ch, "a byte below 80h goes out as itself");
    } else {
      fuzz::Check(u.size() >= 2 && u.size() <= 3, "the upper half goes out as two or three bytes");
      fuzz::Check(static_cast<uint8_t>(u[0]) >= 0xC2, "the upper half goes out as a lead byte");
      fuzz::Check(u == Cp437ToUtf8(c), "the line and the console show a byte alike");
    }
    utf8.append(u);
  }
  for (Utf8Decoder::Mode mode : {Utf8Decoder::Mode::Strict, Utf8Decoder::Mode::Lenient}) {
    fuzz::Check(Decode(mode, {utf8}).Out == text, "code page 437 to UTF-8 and back");
    fuzz::Check(Decode(mode, Pieces(utf8, piece)).Out == text, "code page 437 to UTF-8 and back, in pieces");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Input in(data, size);
  const auto mode = (in.Byte() & 1) ? Utf8Decoder::Mode::Lenient : Utf8Decoder::Mode::Strict;
  const size_t piece = in.Byte() % 8 + 1;
  const size_t at = in.Word();
  const std::string bytes = in.Rest();
  CheckDecoder(mode, bytes, piece, at % (bytes.size() + 1));
  CheckRoundTrip(bytes, piece);
  return 0;
}
