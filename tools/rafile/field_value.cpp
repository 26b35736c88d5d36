/*
 * Turns the bytes of one record field into the text of its line and such text back into bytes.
 * ShowValue picks the reading by the field's kind; StoreValue parses the text, checks that it fits
 * and only then writes, so a refused value leaves the record as it was. What one writes the other
 * is meant to read back, so a change to the form of a kind belongs in both. Strings can hold more
 * than their text says, and ShowsAsValue and UncoveredBits tell a caller which bytes that
 * concerns.
 */
#include "field_value.h"

#include <cctype>

#include "value_text.h"

using namespace doorkit::internal;

namespace {

// Bit 0 is the leftmost mark, the reverse of how binary is usually written: 5 (bits 0 and 2) gives
// X-X-----.
std::string ShowFlags(uint8_t flags) {
  std::string marks;
  for (int bit = 0; bit < 8; ++bit) marks += (flags >> bit) & 1 ? 'X' : '-';
  return marks;
}

// Takes exactly eight marks, a small x as well as a capital; a shorter text is refused and not
// filled up.
std::optional<int64_t> ParseFlags(const std::string& v) {
  if (v.size() != 8) return std::nullopt;
  int64_t flags = 0;
  for (int bit = 0; bit < 8; ++bit) {
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(v[bit])));
    if (c == 'X') flags |= 1 << bit;
    else if (c != '-') return std::nullopt;
  }
  return flags;
}

std::optional<int64_t> ParseBoolean(const std::string& v) {
  std::string lower;
  for (char c : v) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower == "yes" || lower == "true") return 1;
  if (lower == "no" || lower == "false") return 0;
  return std::nullopt;
}

// Both ends belong to the range. They are 64 bits wide so that a number too large for a Longint,
// such as 2147483648, can be compared before it is narrowed.
struct Range {
  int64_t Low, High;
};

Range RangeOf(FieldKind kind) {
  switch (kind) {
    case FieldKind::Word:
      return {0, 65535};
    case FieldKind::Integer:
      return {-32768, 32767};
    case FieldKind::Longint:
      return {INT32_MIN, INT32_MAX};
    // Byte, Boolean and Flags: whatever one byte holds. String and Char never get here, as
    // StoreValue deals with them first.
    default:
      return {0, 255};
  }
}

}  // namespace

std::string ShowValue(const Field& field, ConstImage record) {
  const uint32_t at = field.Offset;
  switch (field.Kind) {
    case FieldKind::Byte:
      return std::to_string(GetByte(record, at));
    case FieldKind::Word:
      return std::to_string(GetWord(record, at));
    case FieldKind::Integer:
      return std::to_string(GetInteger(record, at));
    case FieldKind::Longint:
      return std::to_string(GetLongint(record, at));
    case FieldKind::Boolean: {
      const uint8_t b = GetByte(record, at);
      // A byte such as 7 is neither yes nor no; shown as its number, it is not lost when the
      // record is built again.
      return b == 0 ? "no" : b == 1 ? "yes" : std::to_string(b);
    }
    case FieldKind::Char: {
      const uint8_t c = GetByte(record, at);
      // A zero byte shows as an empty text, and StoreValue turns an empty text back into zero.
      return ShowText(c == 0 ? "" : std::string(1, static_cast<char>(c)));
    }
    case FieldKind::Flags:
      return ShowFlags(GetByte(record, at));
    case FieldKind::String:
      return ShowText(GetString(record, at, field.Length));
  }
  return "";
}

bool StoreValue(const Field& field, Image record, const std::string& value, std::string& error) {
  if (field.Kind == FieldKind::String || field.Kind == FieldKind::Char) {
    const auto text = ParseText(value, error);
    if (!text) return false;
    // The length is measured after ParseText, so quotes and escapes in the line do not count
    // towards it.
    const size_t max = field.Kind == FieldKind::Char ? 1 : field.Length;
    if (text->size() > max) {
      error = "text of " + std::to_string(text->size()) + " characters for " + field.Name + ", which holds at most " +
              std::to_string(max);
      return false;
    }
    if (field.Kind == FieldKind::Char) SetByte(record, field.Offset, text->empty() ? 0 : static_cast<uint8_t>((*text)[0]));
    else SetString(record, field.Offset, field.Length, *text);
    return true;
  }
  // A number is tried first for every remaining kind, so switches and flags can also be given as
  // one; the words and marks are tried only when that fails.
  std::optional<int64_t> n = ParseNumber(value);
  if (!n && field.Kind == FieldKind::Boolean) n = ParseBoolean(value);
  if (!n && field.Kind == FieldKind::Flags) n = ParseFlags(value);
  if (!n) {
    error = "\"" + value + "\" is not a value for " + field.Name;
    return false;
  }
  const Range range = RangeOf(field.Kind);
  if (*n < range.Low || *n > range.High) {
    error = std::to_string(*n) + " does not fit " + field.Name + " (" + std::to_string(range.Low) + " to " +
            std::to_string(range.High) + ")";
    return false;
  }
  switch (field.Kind) {
    case FieldKind::Word:
    case FieldKind::Integer:
      // One call serves both kinds, since the range is already checked: an Integer of -1 becomes
      // 65535, the same sixteen bits.
      SetWord(record, field.Offset, static_cast<uint16_t>(*n));
      break;
    case FieldKind::Longint:
      SetLongint(record, field.Offset, static_cast<int32_t>(*n));
      break;
    default:
      SetByte(record, field.Offset, static_cast<uint8_t>(*n));
  }
  return true;
}

bool ShowsAsValue(const Field& field, ConstImage record) {
  // The first byte of a string field is its length, so with Length 8 a byte of 9 or more makes
  // this false.
  return field.Kind != FieldKind::String || GetByte(record, field.Offset) <= field.Length;
}

uint8_t UncoveredBits(const Field& field, ConstImage record, uint32_t at) {
  // The length byte itself is carried by the value, as the text's length gives it.
  if (field.Kind != FieldKind::String || at == field.Offset) return 0;
  // For a string at offset 10 with length byte 3, bytes 11 to 13 are text and give 0; byte 14 is 4
  // past the offset and gives 0xFF.
  return at - field.Offset > GetByte(record, field.Offset) ? 0xFF : 0;
}
