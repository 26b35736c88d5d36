#pragma once
// The pieces ExpandChar is made of, one file each: the backquote step, the
// control-K and control-F tables.
#include <cstdint>
#include <string>

namespace doorkit::internal {

// Takes c when a backquote code is starting or being read; r is then what
// to show in its place (the code as written when it is not valid).
bool BackquoteStep(uint8_t c, std::string& r);
// A text that comes from the language file, with the colour codes the
// language file put in carried out, so the caller never sees them raw; a
// code cut short at the end of the text is shown as written.
std::string ExpandBackquotes(const std::string& text);
// LangText(n) as a display code shows it.
std::string ShownLangText(uint16_t n);

// The expansion of the letter after control-K or control-F (upper-cased);
// letters outside the tables give the empty text.
std::string ControlKCode(uint8_t c);
std::string ControlFCode(uint8_t c);

}  // namespace doorkit::internal
