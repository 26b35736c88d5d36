// Stored MM-DD-YY dates in the caller's date format, and flag bytes as a
// row of marks.
#include "texts/dates.h"

#include "session/session.h"
#include "texts/language.h"
#include "util/strings.h"

namespace doorkit::internal {

namespace {

// Characters first to last (counting from 1) of the text, as far as it has
// them.
std::string Chars(const std::string& s, size_t first, size_t last) {
  if (first > s.size()) return "";
  return s.substr(first - 1, last - first + 1);
}

}  // namespace

std::string FormatDate(const std::string& date, uint8_t format) {
  const std::string d = Cut(date, 8);
  const int32_t month = StrToInt(Chars(d, 1, 2));
  const int32_t day = StrToInt(Chars(d, 4, 5));
  const int32_t year = StrToInt(Chars(d, 7, 8));
  if (month < 1 || month > 12 || day < 1 || day > 31 || year < 0 || year > 99) return "Invalid  ";
  if (format == 0) format = Session.ExitInfo[Xi::DateFormat];
  if (format < 1 || format > 4) format = 4;
  // Built from the stored characters, so blanks or missing zeros in the
  // stored text come through as they are.
  switch (format) {
    case 1:
      return Chars(d, 4, 5) + "-" + Chars(d, 1, 2) + "-" + Chars(d, 7, 8) + " ";
    case 2:
      return Chars(d, 1, 2) + "-" + Chars(d, 4, 5) + "-" + Chars(d, 7, 8) + " ";
    case 3:
      return Chars(d, 7, 8) + "-" + Chars(d, 1, 2) + "-" + Chars(d, 4, 5) + " ";
    default:
      return Cut(Chars(d, 4, 6) + LangText(LangId::MonthName(month)) + Chars(d, 6, 8));
  }
}

std::string FlagStr(uint8_t flags) {
  std::string marks;
  for (int bit = 0; bit < 8; ++bit) marks += (flags >> bit) & 1 ? 'X' : '-';
  return marks;
}

}  // namespace doorkit::internal
