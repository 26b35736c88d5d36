// Stands in until the real file is written; delete it then.
#include "term/control_codes.h"
#include "platform/text_device.h"

ControlCodeState Codes;
std::string ExpandChar(uint8_t c) { return std::string(1, static_cast<char>(c)); }
void RepeatChar(uint8_t c, uint8_t n) { for (int i = 0; i < n; ++i) Write(static_cast<char>(c)); }
