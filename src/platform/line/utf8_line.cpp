#include "platform/line/utf8_line.h"

#include <array>

#include "platform/pc/cp437.h"

namespace doorkit::internal {

namespace {
constexpr char Unknown = '?';

// Built once from the console's table, so the line and the sysop's screen
// can never disagree about a glyph.
struct HighHalf {
  std::array<char, 3> Bytes[128];
  uint8_t Length[128];
};

const HighHalf& Table() {
  static const HighHalf table = [] {
    HighHalf t{};
    for (int c = 0x80; c < 0x100; ++c) {
      const std::string u = Cp437ToUtf8(static_cast<uint8_t>(c));
      t.Length[c - 0x80] = static_cast<uint8_t>(u.size());
      for (size_t i = 0; i < u.size(); ++i) t.Bytes[c - 0x80][i] = u[i];
    }
    return t;
  }();
  return table;
}
}  // namespace

std::string_view Utf8ForCp437(uint8_t c) {
  static const std::array<char, 128> low = [] {
    std::array<char, 128> a{};
    for (int i = 0; i < 128; ++i) a[i] = static_cast<char>(i);
    return a;
  }();
  if (c < 0x80) return {low.data() + c, 1};
  const HighHalf& t = Table();
  return {t.Bytes[c - 0x80].data(), t.Length[c - 0x80]};
}

void Utf8Decoder::Reject(std::string& out) {
  if (mode_ == Mode::Strict)
    out += Unknown;
  else
    out.append(bytes_, held_);
  need_ = 0, held_ = 0;
}

void Utf8Decoder::Complete(std::string& out) {
  const bool valid = value_ >= least_ && value_ <= 0x10FFFF && (value_ < 0xD800 || value_ > 0xDFFF);
  const int b = valid ? UnicodeToCp437(value_) : -1;
  if (b < 0x80) return Reject(out);
  out += static_cast<char>(b);
  held_ = 0;
}

void Utf8Decoder::Decode(std::string_view in, std::string& out) {
  for (char ch : in) {
    const auto c = static_cast<uint8_t>(ch);
    if (need_ > 0) {
      if ((c & 0xC0) == 0x80) {
        value_ = (value_ << 6) | (c & 0x3F);
        bytes_[held_++] = ch;
        if (--need_ == 0) Complete(out);
        continue;
      }
      // Cut short: the part that came is given up, and this byte starts
      // afresh.
      Reject(out);
    }
    if (c < 0x80) {
      out += static_cast<char>(c);
      continue;
    }
    bytes_[0] = ch, held_ = 1;
    if (c >= 0xC2 && c <= 0xDF) {
      value_ = c & 0x1F, least_ = 0x80, need_ = 1;
    } else if (c >= 0xE0 && c <= 0xEF) {
      value_ = c & 0x0F, least_ = 0x800, need_ = 2;
    } else if (c >= 0xF0 && c <= 0xF4) {
      value_ = c & 0x07, least_ = 0x10000, need_ = 3;
    } else {
      Reject(out);  // a lone continuation byte, or one UTF-8 never uses
    }
  }
}

void Utf8Decoder::Finish(std::string& out) {
  if (need_ > 0) Reject(out);
}

}  // namespace doorkit::internal
