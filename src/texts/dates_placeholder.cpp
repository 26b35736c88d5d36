// Stands in until the real file is written; delete it then.
#include "texts/dates.h"

std::string FormatDate(const std::string&, uint8_t) { return "Invalid  "; }
std::string FlagStr(uint8_t) { return "--------"; }
