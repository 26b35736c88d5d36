#pragma once
// The layout of a .RAL language file: a count N, N index words (a stored
// word w gives the offset w - w div 256), and at each offset an attribute
// byte followed by the text. Used to read texts and to build files.
#include <cstdint>
#include <map>
#include <string>

struct RalText {
  uint8_t Attr = 0;
  std::string Text;
};

// The bytes of a file holding the given texts (numbers without an entry are
// empty texts); N is the highest number given.
std::string EncodeRal(const std::map<uint16_t, RalText>& texts);
// Every text of a file, as LangText reads them before colour codes and
// defaults are applied; damaged parts are skipped.
std::map<uint16_t, RalText> DecodeRal(const std::string& bytes);
// The stored index word for a byte offset, and back.
uint16_t EncodeRalOffset(uint32_t offset);
uint32_t DecodeRalOffset(uint16_t word);
