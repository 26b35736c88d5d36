#pragma once
// Text and number helpers on code page 437 texts of at most 255 characters.
// Every operation returns a new text cut to its maximum.
#include <cstdint>
#include <string>

namespace doorkit::internal {

using Text = std::string;
constexpr size_t MaxText = 255;

Text Cut(const Text& s, size_t max = MaxText);

Text IntToStr(int32_t value);   // "0" for any value of 0 or below
int32_t StrToInt(const Text& s);  // 0 for anything that is not a number
Text CharStr(char c, uint8_t count);
Text PadLeftCh(const Text& s, uint8_t width, char fill);
Text PadLeft(const Text& s, uint8_t width);
Text PadRightCh(const Text& s, uint8_t width, char fill);
Text PadRight(const Text& s, uint8_t width);
bool IsBlank(char c);  // NUL, TAB, blank and 255
Text TrimLead(const Text& s);
Text TrimTrail(const Text& s);
Text TrimStr(const Text& s);
char LastChar(const Text& s);
// Every byte below 20h and 7Fh as '?': a text that came from outside (a
// drop file, a caller's name) kept from acting as a control code on the
// screens and in the files it lands in. Code page 437 letters stay.
Text WithoutControlBytes(const Text& s);
Text AddBackslash(const Text& dir);  // leaves a text ending in "/" as it is
char UpCaseChar(char c);
Text UpperStr(const Text& s);
Text HexByte(uint8_t b);
uint8_t HexToByte(const Text& s);
Text TodayStr();  // MM-DD-YY
Text NowTimeStr(bool withSeconds, bool withHundredths);
// Writes straight into the screen buffer at column 0-79, row 0-24 in
// LocalAttr; a row above 24 is run-time error 255.
void ScreenPut(uint8_t col, uint8_t row, const Text& s);

}  // namespace doorkit::internal
