// Stands in until the real file is written; delete it then.
#include "supervise/status_line.h"

void ShowStatusPage(uint8_t) {}
uint8_t CallerAge() { return 0; }
std::string StatusLine1(uint8_t) { return ""; }
std::string StatusLine2(uint8_t) { return ""; }
