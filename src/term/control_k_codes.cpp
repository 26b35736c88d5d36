// Control-K codes: facts about the system, the clock and the message base,
// and the starts of the collecting codes.
#include <algorithm>
#include <array>

#include "platform/time/clock.h"
#include "platform/dos/dos_files.h"
#include "platform/base/run_error.h"
#include "serial/fossil.h"
#include "session/host_config.h"
#include "session/session.h"
#include "term/control_code_parts.h"
#include "term/control_codes.h"
#include "term/terminal.h"
#include "texts/dates.h"
#include "texts/language.h"
#include "util/bytes.h"
#include "util/strings.h"

namespace doorkit::internal {

namespace {

constexpr uint8_t SharedRead = FileMode::ReadOnly | FileMode::DenyWrite;
// Three words, at offsets 0, 2 and 4, which the codes D, E and C show.
constexpr size_t MsgInfoRecordSize = 6;
constexpr long UserRecordSize = 1016;

std::string MsgBaseFile(const char* name) {
  return AddBackslash(GetString(HostImage(), Cfg::MsgBasePath, 60)) + name;
}

// A word of the first MsgInfo.Bbs record; "0" without the file.
std::string MsgInfoWord(size_t offset) {
  DosFile file;
  if (file.Open(MsgBaseFile("MSGINFO.BBS"), SharedRead) != 0) return "0";
  std::array<uint8_t, MsgInfoRecordSize> record{};
  // Unlike a missing file, one too short to hold the record is a run error, not "0".
  if (int err = file.ReadExact(record.data(), record.size())) RunError(err);
  return IntToStr(GetWord(record, offset));
}

std::string UserCount() {
  DosFile file;
  if (file.Open(MsgBaseFile("USERS.BBS"), SharedRead) != 0) return "0";
  const long size = file.Size();
  // A partial record at the end is not counted: 2500 / 1016 gives 2. A negative size counts as no
  // users.
  return IntToStr(size < 0 ? 0 : static_cast<int32_t>(size / UserRecordSize));
}

// Code S takes the first three characters of this, after the language text's colour codes have
// been carried out.
std::string WeekdayName() { return ShownLangText(LangId::DayName(DosNow().DayOfWeek)); }

std::string XiWord(size_t offset) { return IntToStr(GetWord(ExitImage(), offset)); }

struct ControlKEntry {
  char Code;
  std::string (*Expand)();
};

// Most rows return a text; X, the backslash and the three collecting codes act or change Codes
// instead, and return the empty text.
constexpr std::array<ControlKEntry, 25> Table = {{
    {'1', [] { return XiWord(Xi::MsgArea); }},
    {'2', [] { return XiWord(Xi::FileArea); }},
    {'A', [] { return IntToStr(GetLongint(ExitImage(), Xi::TotalCalls)); }},
    {'B', [] { return GetString(ExitImage(), Xi::LastCaller, 35); }},
    {'C', [] { return MsgInfoWord(4); }},
    {'D', [] { return MsgInfoWord(0); }},
    {'E', [] { return MsgInfoWord(2); }},
    {'F', [] { return XiWord(Xi::Credit2); }},
    {'G', WeekdayName},
    {'H', UserCount},
    {'I', [] { return NowTimeStr(false, false); }},
    {'J', [] { return ExpandBackquotes(FormatDate(TodayStr(), 0)); }},
    {'M', [] { return IntToStr(GetInteger(ExitImage(), Xi::Elapsed)); }},
    {'N', [] { return std::string("00"); }},
    {'O', [] { return XiWord(Xi::TimeLeft); }},
    {'P', [] { return std::string("00"); }},
    {'R', [] { return XiWord(Xi::Baud); }},
    {'S', [] { return WeekdayName().substr(0, 3); }},
    {'V', [] { return GetString(ExitImage(), Xi::EventStart, 5); }},
    {'W', [] { return PadLeftCh(IntToStr(Session.NodeNumber), 2, '0'); }},
    {'X',
     [] {
       if (!Session.LocalMode) SetDTR(false);
       return std::string();
     }},
    {'[',
     [] {
       // The bracket only marks the buffer as in use. ExpandChar adds the next two characters and
       // acts at size 3, so "[1F" sets attribute 0x1F.
       Codes.Colour = "[";
       return std::string();
     }},
    {'\\',
     [] {
       // For a plain caller this writes blanks through the device and so re-enters ExpandChar,
       // which has already cleared CtrlKPending; otherwise the first blank would be taken as a
       // code letter.
       DoorClrEol();
       return std::string();
     }},
    {']',
     [] {
       // Works like the colour marker, but waits for three characters: "]042" shows language text
       // 42.
       Codes.TextNumber = "]";
       return std::string();
     }},
    {'!',
     [] {
       // The name is then collected up to a '|'. With OthersText set nothing is collected, so the
       // characters that follow are handled as ordinary output.
       if (!Codes.OthersText) Codes.FileName = "!";
       return std::string();
     }},
}};
static_assert(std::ranges::none_of(Table, [](const ControlKEntry& e) { return e.Code == 0; }), "a slot of the table is unfilled");

}  // namespace

// The row's function runs as soon as the letter arrives, so a marker it sets already applies to
// the next character.
std::string ControlKCode(uint8_t c) {
  for (const ControlKEntry& e : Table)
    if (static_cast<uint8_t>(e.Code) == c) return e.Expand();
  return {};
}

}  // namespace doorkit::internal
