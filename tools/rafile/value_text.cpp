/*
 * Converts texts between code page 437 bytes and the UTF-8 written in the lines, and reads
 * numbers. On the way out ShowText leaves a text bare or hands it to QuoteText; on the way in
 * ParseText undoes either form, taking characters through TakeCharacter and its reverse glyph
 * table. The two directions depend on each other: a change to what is quoted or escaped on one
 * side needs the same change on the other, or shown files no longer build back.
 */
#include "value_text.h"

#include <cstdio>
#include <map>

#include "platform/pc/cp437.h"

using namespace doorkit::internal;

namespace {

// Unicode back to code page 437, for the glyphs outside plain ASCII.
const std::map<char32_t, uint8_t>& GlyphBytes() {
  static const std::map<char32_t, uint8_t> table = [] {
    std::map<char32_t, uint8_t> t;
    // Byte 0 gets no entry, and 32 to 126 need none because TakeCharacter copies ASCII directly.
    // If two bytes shared a glyph, emplace would keep the lower one.
    for (int c = 1; c < 256; ++c)
      if (c < 32 || c >= 127) t.emplace(Cp437ToUnicode(static_cast<uint8_t>(c)), static_cast<uint8_t>(c));
    return t;
  }();
  return table;
}

// Appends the code page byte for the UTF-8 sequence at s[i], moving i on.
bool TakeCharacter(const std::string& s, size_t& i, std::string& out, std::string& error) {
  const auto lead = static_cast<unsigned char>(s[i]);
  if (lead < 0x80) {
    out += s[i++];
    return true;
  }
  // How many bytes follow the lead byte. Zero here means a continuation byte with no lead before
  // it.
  size_t extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
  if (extra == 0 || i + extra >= s.size()) {
    error = "not UTF-8 text";
    return false;
  }
  // Keeps the lead byte's own bits: mask 1F, 0F or 07 for one, two or three bytes to follow. For
  // C3 A9 that is 3, then 3 * 64 + 29h = E9h, the code point looked up below.
  char32_t cp = lead & (0x3F >> extra);
  for (size_t k = 1; k <= extra; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) {
      error = "not UTF-8 text";
      return false;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  const auto found = GlyphBytes().find(cp);
  if (found == GlyphBytes().end()) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(cp));
    error = std::string("character ") + hex + " is not in code page 437";
    return false;
  }
  out += static_cast<char>(found->second);
  i += extra + 1;
  return true;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

// The carriage return is dropped only at the end, where lines split at the newline keep it when
// the file has CR LF endings.
std::string TrimBlanks(const std::string& s) {
  size_t a = 0, b = s.size();
  while (a < b && (s[a] == ' ' || s[a] == '\t')) ++a;
  while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t' || s[b - 1] == '\r')) --b;
  return s.substr(a, b - a);
}

std::string QuoteText(const std::string& cp437) {
  std::string out = "\"";
  for (char ch : cp437) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += ch;
    } else if (c >= 32 && c < 127) {
      out += ch;
    } else if (c >= 128 && c < 255) {
      out += Cp437ToUtf8(c);
    } else {
      // Two digits even for small codes, since ParseText takes exactly two after \x.
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    }
  }
  return out + "\"";
}

std::string ShowText(const std::string& cp437) {
  // Bare, these would read back differently: an empty value or outer blanks vanish in trimming, a
  // leading quote starts the quoted form, and a leading "[" is taken for a colour. A backslash
  // needs no quotes, as escapes count only inside them.
  if (cp437.empty() || cp437.front() == ' ' || cp437.back() == ' ' || cp437.front() == '"' || cp437.front() == '[')
    return QuoteText(cp437);
  for (char ch : cp437) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 32 || c == 127 || c == 255) return QuoteText(cp437);
  }
  std::string out;
  for (char ch : cp437) out += static_cast<unsigned char>(ch) < 128 ? std::string(1, ch) : Cp437ToUtf8(static_cast<uint8_t>(ch));
  return out;
}

std::optional<std::string> ParseText(const std::string& value, std::string& error) {
  std::string out;
  if (value.empty() || value[0] != '"') {
    for (size_t i = 0; i < value.size();)
      if (!TakeCharacter(value, i, out, error)) return std::nullopt;
    return out;
  }
  size_t i = 1;
  // Escapes are stepped over as a whole, so an escaped quote does not end the text.
  while (i < value.size() && value[i] != '"') {
    if (value[i] != '\\') {
      if (!TakeCharacter(value, i, out, error)) return std::nullopt;
      continue;
    }
    if (i + 1 >= value.size()) break;
    const char e = value[i + 1];
    if (e == '"' || e == '\\') {
      out += e;
      i += 2;
    } else if (e == 'x' && i + 3 < value.size() && HexDigit(value[i + 2]) >= 0 && HexDigit(value[i + 3]) >= 0) {
      // \x82 gives 8 * 16 + 2 = 130. The byte goes in as it is, without the glyph table, so any
      // value from 0 to 255 can be written.
      out += static_cast<char>(HexDigit(value[i + 2]) * 16 + HexDigit(value[i + 3]));
      i += 4;
    } else {
      error = "unknown escape \\" + std::string(1, e) + " (use \\\\, \\\" or \\xHH)";
      return std::nullopt;
    }
  }
  if (i >= value.size()) {
    error = "text without its closing quote";
    return std::nullopt;
  }
  if (i + 1 != value.size()) {
    error = "something after the closing quote";
    return std::nullopt;
  }
  return out;
}

std::optional<int64_t> ParseNumber(const std::string& value) {
  const std::string v = TrimBlanks(value);
  size_t i = 0;
  bool negative = false;
  // The sign comes before the prefix: "-0x10" is -16.
  if (i < v.size() && (v[i] == '-' || v[i] == '+')) negative = v[i++] == '-';
  int base = 10;
  if (v.compare(i, 2, "0x") == 0 || v.compare(i, 2, "0X") == 0) {
    base = 16;
    i += 2;
  }
  // Refuses an empty value, a lone sign and a bare "0x".
  if (i >= v.size()) return std::nullopt;
  int64_t n = 0;
  for (; i < v.size(); ++i) {
    const int d = HexDigit(v[i]);
    if (d < 0 || d >= base) return std::nullopt;
    n = n * base + d;
    // Tested after every digit, so n cannot overflow however long the input is. Callers still
    // check their own, narrower range.
    if (n > (int64_t{1} << 40)) return std::nullopt;
  }
  return negative ? -n : n;
}
