// Text helpers, the CRC-32 and the code page 437 <-> UTF-8 texts.
#include "doorkit/text.h"

#include <algorithm>

#include "platform/line/utf8_line.h"
#include "util/crc32.h"
#include "util/strings.h"

namespace doorkit {

namespace {
uint8_t Width(int width) { return static_cast<uint8_t>(std::clamp(width, 0, 255)); }
}  // namespace

std::string Cut(const std::string& s, size_t max) { return internal::Cut(s, max); }
std::string IntToStr(int32_t value) { return internal::IntToStr(value); }
int32_t StrToInt(const std::string& s) { return internal::StrToInt(s); }
std::string PadLeft(const std::string& s, int width) { return internal::PadLeft(s, Width(width)); }
std::string PadRight(const std::string& s, int width) { return internal::PadRight(s, Width(width)); }
std::string TrimLead(const std::string& s) { return internal::TrimLead(s); }
std::string TrimTrail(const std::string& s) { return internal::TrimTrail(s); }
std::string TrimStr(const std::string& s) { return internal::TrimStr(s); }
std::string UpperStr(const std::string& s) { return internal::UpperStr(s); }
std::string WithoutControlBytes(const std::string& s) { return internal::WithoutControlBytes(s); }
std::string TodayStr() { return internal::TodayStr(); }
std::string NowTimeStr(bool withSeconds, bool withHundredths) { return internal::NowTimeStr(withSeconds, withHundredths); }

uint32_t Crc32(std::string_view bytes, uint32_t crc) {
  return internal::UpdateCrc32(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), crc);
}

int32_t TextCrc32(const std::string& text) { return internal::TextCrc32(text); }

std::string Cp437ToUtf8(std::string_view text) {
  std::string out;
  for (char c : text) out += internal::Utf8ForCp437(static_cast<uint8_t>(c));
  return out;
}

std::optional<std::string> Utf8ToCp437(std::string_view utf8) {
  // The line's strict decoder turns whatever it cannot map into one '?'
  // each, and passes a real '?' through, so more of them out than in means
  // a character was lost.
  std::string out;
  internal::Utf8Decoder decoder;
  decoder.Decode(utf8, out);
  decoder.Finish(out);
  if (std::count(out.begin(), out.end(), '?') != std::count(utf8.begin(), utf8.end(), '?')) return std::nullopt;
  return out;
}

}  // namespace doorkit
