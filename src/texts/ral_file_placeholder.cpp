// Stands in until the real file is written; delete it then.
#include "texts/ral_file.h"

std::string EncodeRal(const std::map<uint16_t, RalText>&) { return std::string(2, '\0'); }
std::map<uint16_t, RalText> DecodeRal(const std::string&) { return {}; }
uint16_t EncodeRalOffset(uint32_t offset) { return static_cast<uint16_t>(offset); }
uint32_t DecodeRalOffset(uint16_t word) { return word - word / 256u; }
