// LIMITS.RA: the time and download limits that go with a security level.
#include "session/limits.h"

#include <array>

#include "platform/dos/dos_files.h"
#include "platform/base/run_error.h"
#include "session/host_config.h"
#include "session/session.h"

namespace doorkit::internal {

namespace {
// The speeds with a column of their own, from offset 4 on.
constexpr std::array<uint16_t, 10> ColumnSpeeds = {300, 1200, 2400, 4800, 7200, 9600, 12000, 14400, 16800, 19200};
}  // namespace

bool LimitsRecordBetter(uint16_t candidate, uint16_t best, uint16_t level) {
  // For level 50 and records 10, 60, 40, 40 in file order, 10 is taken, 60 is too high, the first
  // 40 wins and the second does not replace it.
  return candidate > best && candidate <= level;
}

size_t DownloadLimitColumn(uint16_t baud) {
  if (baud == 0) return Lim::DownloadLocal;
  // Columns are two bytes wide: 2400 has index 2 and offset 8, and 19200 ends the row at 22, just
  // before DownloadOther.
  for (size_t i = 0; i < ColumnSpeeds.size(); ++i)
    if (ColumnSpeeds[i] == baud) return 4 + 2 * i;
  return Lim::DownloadOther;
}

uint16_t TimeLeftUnderLimit(uint16_t limit, int16_t used) {
  // Never less than one minute: a limit of 60 with 45 used leaves 15, with 60 or more used it
  // leaves 1.
  if (static_cast<int32_t>(limit) <= used) return 1;
  return static_cast<uint16_t>(static_cast<int32_t>(limit) - used);
}

void ApplyLimits(uint16_t level) {
  DosFile file;
  constexpr uint8_t mode = FileMode::ReadOnly | FileMode::DenyWrite;
  if (file.Open(Session.WorkDir + "LIMITS.RA", mode) == 0 || file.Open(Session.SystemDir + "LIMITS.RA", mode) == 0) {
    std::array<uint8_t, LimitsRecordSize> best{};
    std::array<uint8_t, LimitsRecordSize> record{};
    for (;;) {
      const long got = file.Read(record.data(), record.size());
      if (got < 0) RunError(file.LastError());
      if (got == 0) break;
      // A file that is not whole records fails on its last read.
      if (static_cast<size_t>(got) < record.size()) RunError(DosError::ReadPastEnd);
      // If no record qualifies, best stays all zero, which gives one minute left when Elapsed is
      // not negative, and a download limit of 0.
      if (LimitsRecordBetter(GetWord(record, Lim::Security), GetWord(best, Lim::Security), level)) best = record;
    }
    file.Close();
    const Image xi = ExitImage();
    SetWord(xi, Xi::TimeLeft, TimeLeftUnderLimit(GetWord(best, Lim::TimeLimit), GetInteger(xi, Xi::Elapsed)));
    SetWord(xi, Xi::DownloadLimit, GetWord(best, DownloadLimitColumn(GetWord(xi, Xi::Baud))));
  }
  // Stored even when LIMITS.RA cannot be opened; time and download limit then stay as they were.
  SetWord(ExitImage(), Xi::Security, level);
}

}  // namespace doorkit::internal
