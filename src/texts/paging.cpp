// Paging state shared with the host through PageStat.RA, and the day's
// paging hours from CONFIG.RA.
#include "texts/paging.h"

#include <string>

#include "platform/time/clock.h"
#include "platform/dos/dos_files.h"
#include "platform/base/run_error.h"
#include "session/host_config.h"
#include "session/session.h"
#include "util/strings.h"

namespace doorkit::internal {

namespace {

constexpr size_t PageHourSize = 6;  // string[5]

std::string PageStatPath() { return AddBackslash(Session.SystemDir) + "PageStat.RA"; }

// The runtime's number conversion: leading blanks, an optional sign, then
// nothing but decimal digits. Anything else, trailing blanks included,
// does not convert.
bool ConvertNumber(const std::string& s, int32_t& value) {
  size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  if (i == s.size()) return false;
  int64_t n = 0;
  for (; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    n = n * 10 + (s[i] - '0');
    if (n > INT32_MAX) return false;
  }
  value = static_cast<int32_t>(negative ? -n : n);
  return true;
}

}  // namespace

uint8_t ReadPageStat() {
  DosTextFile file;
  if (file.OpenRead(PageStatPath(), FileMode::ReadOnly | FileMode::DenyWrite) != 0) return PageState::ByHours;
  const std::optional<std::string> line = file.ReadLine();
  const int error = file.LastError();
  file.Close();
  if (error != 0) RunError(error);
  int32_t value = 0;
  if (!line || !ConvertNumber(*line, value)) return PageState::ByHours;
  return static_cast<uint8_t>(value & 0xFF);
}

void WritePageStat(uint8_t state) {
  DosTextFile file;
  if (int error = file.Rewrite(PageStatPath())) RunError(error);
  if (int error = file.Write(std::to_string(state) + "\r\n")) RunError(error);
  file.Close();
}

// Times are HH:MM texts and compare as texts. Both ends of the hours are
// excluded; hours whose end is not after their start run past midnight.
bool PagingAllowedAt(uint8_t state, const std::string& start, const std::string& end, const std::string& now) {
  switch (state) {
    case PageState::Off:
      return false;
    case PageState::On:
      return true;
    default:
      // Any state the host may write that this door does not know is read
      // like a missing file: paging by the configured hours.
      if (start < end) return now > start && now < end;
      return now > start || now < end;
  }
}

bool PagingAllowed() {
  const uint8_t day = DosNow().DayOfWeek;
  const uint8_t state = ReadPageStat();
  const std::string start = GetString(HostImage(), Cfg::PageStart + PageHourSize * day, 5);
  const std::string end = GetString(HostImage(), Cfg::PageEnd + PageHourSize * day, 5);
  return PagingAllowedAt(state, start, end, NowTimeStr(false, false));
}

}  // namespace doorkit::internal
