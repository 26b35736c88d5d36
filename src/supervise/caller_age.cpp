// The caller's age from the stored birth date "MM-DD-YY".
#include "supervise/caller_age.h"

#include "platform/time/clock.h"
#include "session/exit_info_fields.h"
#include "session/session.h"
#include "util/strings.h"

namespace doorkit::internal {

uint8_t CallerAge() {
  const std::string birth = GetString(ExitImage(), Xi::BirthDate, 8);
  const int32_t month = StrToInt(birth.substr(0, 2));
  const int32_t day = StrToInt(birth.size() > 3 ? birth.substr(3, 2) : "");
  const int32_t year = StrToInt(birth.size() > 6 ? birth.substr(6, 2) : "");
  const DosDateTime today = DosNow();
  if (year < 0 || year > 99 || month < 1 || month > 12 || day < 1 || day > 31) return 0;
  // The host stores two-digit years. Read at face value against this year's
  // two digits, everyone born before 2000 would be 0 years old today; so the
  // year is taken in the century that puts it at or before this year.
  int32_t born = today.Year - today.Year % 100 + year;
  if (born > today.Year) born -= 100;
  int32_t age = today.Year - born - 1;
  if (today.Month > month || (today.Month == month && today.Day >= day)) ++age;
  return static_cast<uint8_t>(age < 0 ? 0 : age);
}

}  // namespace doorkit::internal
