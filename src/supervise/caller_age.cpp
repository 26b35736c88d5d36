// The caller's age from the stored birth date "MM-DD-YY".
#include "platform/clock.h"
#include "session/exit_info_fields.h"
#include "session/session.h"
#include "supervise/status_line.h"
#include "util/strings.h"

uint8_t CallerAge() {
  const std::string birth = GetString(ExitImage(), Xi::BirthDate, 8);
  const int32_t month = StrToInt(birth.substr(0, 2));
  const int32_t day = StrToInt(birth.size() > 3 ? birth.substr(3, 2) : "");
  const int32_t year = StrToInt(birth.size() > 6 ? birth.substr(6, 2) : "");
  const DosDateTime today = DosNow();
  const int32_t y = today.Year % 100;
  // Two-digit years: a birth year at or above this year's gives no age.
  if (year > 99 || month < 1 || month > 12 || day < 1 || day > 31 || y <= year) return 0;
  int32_t age = y - year - 1;
  if (today.Month > month || (today.Month == month && today.Day >= day)) ++age;
  return static_cast<uint8_t>(age);
}
