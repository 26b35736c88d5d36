// Control-F codes: facts about the caller from the session record.
#include <algorithm>
#include <array>
#include <cstdint>

#include "platform/dos/dos_files.h"
#include "session/session.h"
#include "term/control_code_parts.h"
#include "texts/dates.h"
#include "texts/language.h"
#include "util/bytes.h"
#include "util/strings.h"

namespace doorkit::internal {

namespace {

// Selects how Expand reads a row: every kind but Special takes its value straight from the session
// record at Offset, while Special ignores Offset and Arg and calls the row's own function.
enum class Kind : uint8_t { Text, Word, Longint, Integer, Date, Flags, Bit, Special };

// Expand must be set in each Special row, since it is called without a null check; rows of the
// other kinds leave it null.
struct ControlFEntry {
  char Code;
  Kind How;
  uint16_t Offset = 0;
  uint8_t Arg = 0;  // the width of a text, the bit of an on/off code
  std::string (*Expand)() = nullptr;
};

constexpr uint8_t SharedRead = FileMode::ReadOnly | FileMode::DenyWrite;
// Both the step between records in the seek and the length of the read, for either group file.
constexpr size_t GroupRecordSize = 153;

std::string OnOff(bool on) { return ShownLangText(on ? LangId::On : LangId::Off); }

// A name without a space comes back whole, since find then gives npos and substr takes everything;
// a leading space gives the empty text.
std::string FirstWord() {
  const std::string name = GetString(ExitImage(), Xi::UserName, 35);
  return name.substr(0, name.find(' '));
}

// Shared by '=' and '>', so the on/off answer and the name shown agree on when forwarding is set.
std::string ForwardTo() { return GetString(ExitImage(), Xi::ForwardTo, 35); }

// n div (m + 1) of two longints; a damaged record (m = -1) gives 0 rather
// than a division by zero.
std::string Ratio(size_t n, size_t m) {
  // Widened before the 1 is added, so that m = 2147483647 does not overflow.
  const int64_t divisor = static_cast<int64_t>(GetLongint(ExitImage(), m)) + 1;
  if (divisor == 0) return "0";
  // The fraction is dropped: n = 10 and m = 4 give 10 / 5 = 2. The added 1 also keeps m = 0 from
  // dividing by zero.
  const int64_t q = GetLongint(ExitImage(), n) / divisor;
  return IntToStr(static_cast<int32_t>(q));
}

// The name of the caller's file or message group from FGROUPS.RA or MGROUPS.RA.
std::string GroupName(char letter, size_t groupOffset) {
  const std::string name = std::string(1, letter) + "GROUPS.RA";
  DosFile file;
  // The system directory is tried only when the file cannot be opened in the work directory; if
  // both fail the code shows nothing.
  if (file.Open(AddBackslash(Session.WorkDir) + name, SharedRead) != 0 &&
      file.Open(AddBackslash(Session.SystemDir) + name, SharedRead) != 0)
    return {};
  // Groups count from 1, and 0 stands for no group. It must be turned away here, or the seek below
  // would go to a negative position.
  const uint16_t group = GetWord(ExitImage(), groupOffset);
  if (group == 0) return {};
  std::array<uint8_t, GroupRecordSize> record{};
  // Group 3 starts at 2 * 153 = 306. The largest group, 65535, gives 10026702, which still fits a
  // 32-bit long. A group past the end of the file fails the read and gives the empty text.
  if (file.Seek(static_cast<long>(group - 1) * static_cast<long>(GroupRecordSize)) != 0 ||
      file.ReadExact(record.data(), record.size()) != 0)
    return {};
  return GetString(record, 2, GroupRecordSize - 3);
}

// ExpandChar upper-cases the letter before the lookup, so a row with a lower-case letter would
// never be found. The first match wins, so a repeated code would hide the later row.
constexpr std::array<ControlFEntry, 53> Table = {{
    // Texts as stored.
    {'A', Kind::Text, Xi::UserName, 35},
    {'B', Kind::Text, Xi::Location, 25},
    {'D', Kind::Text, Xi::DataPhone, 15},
    {'E', Kind::Text, Xi::VoicePhone, 15},
    {'G', Kind::Text, Xi::LastTime, 5},
    {'3', Kind::Text, Xi::Handle, 35},
    {'$', Kind::Text, Xi::Address1, 50},
    {'%', Kind::Text, Xi::Address2, 50},
    {'&', Kind::Text, Xi::Address3, 50},
    {']', Kind::Text, Xi::Comment, 80},
    {'\\', Kind::Special, 0, 0, [] { return Language.Name; }},
    // Derived texts.
    {'C', Kind::Special, 0, 0, [] { return std::string("Unknown"); }},
    {'W', Kind::Special, 0, 0, FirstWord},
    {'!', Kind::Special, 0, 0, [] { return std::string(1, static_cast<char>(GetByte(ExitImage(), Xi::DefaultProtocol))); }},
    // Numbers.
    {'L', Kind::Longint, Xi::Credit},
    {'M', Kind::Word, Xi::MsgsPosted},
    {'N', Kind::Longint, Xi::LastRead},
    {'O', Kind::Word, Xi::Security},
    {'P', Kind::Longint, Xi::NoCalls},
    {'Q', Kind::Longint, Xi::Uploads},
    {'R', Kind::Longint, Xi::UploadsK},
    {'S', Kind::Longint, Xi::Downloads},
    {'T', Kind::Longint, Xi::DownloadsK},
    {'U', Kind::Integer, Xi::Elapsed},
    {'V', Kind::Word, Xi::ScreenLength},
    {'[', Kind::Word, Xi::DownloadLimit},
    {'*', Kind::Word, Xi::FileGroup},
    {'+', Kind::Word, Xi::MsgGroup},
    {'?', Kind::Special, 0, 0, [] { return Ratio(Xi::Downloads, Xi::Uploads); }},
    {'@', Kind::Special, 0, 0, [] { return Ratio(Xi::DownloadsK, Xi::UploadsK); }},
    // Dates in the caller's format.
    {'F', Kind::Date, Xi::LastDate},
    {'4', Kind::Date, Xi::FirstDate},
    {'5', Kind::Date, Xi::BirthDate},
    {'6', Kind::Date, Xi::SubDate},
    // Flag sets A to D.
    {'H', Kind::Flags, Xi::Flags + 0},
    {'I', Kind::Flags, Xi::Flags + 1},
    {'J', Kind::Flags, Xi::Flags + 2},
    {'K', Kind::Flags, Xi::Flags + 3},
    // On/off from the attribute bytes.
    {'X', Kind::Bit, Xi::Attribute, 3},
    {'Y', Kind::Bit, Xi::Attribute, 2},
    {'Z', Kind::Bit, Xi::Attribute, 1},
    {'0', Kind::Bit, Xi::Attribute, 6},
    {'1', Kind::Bit, Xi::Attribute, 7},
    {'2', Kind::Bit, Xi::Attribute2, 0},
    {'8', Kind::Bit, Xi::Attribute2, 1},
    {';', Kind::Bit, Xi::Attribute2, 2},
    {'(', Kind::Bit, Xi::Attribute2, 7},
    {'=', Kind::Special, 0, 0, [] { return OnOff(!ForwardTo().empty()); }},
    // Choices among language texts.
    {'<', Kind::Special, 0, 0, [] { return ShownLangText(LangId::DateFormatName(GetByte(ExitImage(), Xi::DateFormat))); }},
    {'\'', Kind::Special, 0, 0, [] { return ShownLangText(LangId::SexName(GetByte(ExitImage(), Xi::Sex))); }},
    {'>', Kind::Special, 0, 0, [] { return ForwardTo().empty() ? ShownLangText(LangId::Nobody) : ForwardTo(); }},
    // Group names.
    {'#', Kind::Special, 0, 0, [] { return GroupName('F', Xi::FileGroup); }},
    {')', Kind::Special, 0, 0, [] { return GroupName('M', Xi::MsgGroup); }},
}};
// Too few rows for the array's size would leave zero-filled entries at its end, which this catches
// at compile time; too many do not compile anyway.
static_assert(std::ranges::none_of(Table, [](const ControlFEntry& e) { return e.Code == 0; }), "a slot of the table is unfilled");

std::string Expand(const ControlFEntry& e) {
  const Image xi = ExitImage();
  switch (e.How) {
    case Kind::Text:
      return GetString(xi, e.Offset, e.Arg);
    case Kind::Word:
      return IntToStr(GetWord(xi, e.Offset));
    case Kind::Longint:
      return IntToStr(GetLongint(xi, e.Offset));
    case Kind::Integer:
      return IntToStr(GetInteger(xi, e.Offset));
    case Kind::Date:
      // Backquote codes in the formatted date are carried out here, so they do not reach the
      // caller raw.
      return ExpandBackquotes(FormatDate(GetString(xi, e.Offset, 8), 0));
    case Kind::Flags:
      return FlagStr(GetByte(xi, e.Offset));
    case Kind::Bit:
      // Bits count from 0 at the low end: with Arg 6, a byte of 0x40 shifts down to 1 and shows
      // the "on" text.
      return OnOff((GetByte(xi, e.Offset) >> e.Arg) & 1);
    case Kind::Special:
      return e.Expand();
  }
  return {};
}

}  // namespace

// A centred line may have its codes expanded twice, once by CentringColumn to measure it and once
// to show it, so rows here should only read.
std::string ControlFCode(uint8_t c) {
  for (const ControlFEntry& e : Table)
    if (static_cast<uint8_t>(e.Code) == c) return Expand(e);
  // Also the way out for the NUL that ExpandLeadCodes passes when a line ends right after
  // control-F: no row has code 0.
  return {};
}

}  // namespace doorkit::internal
