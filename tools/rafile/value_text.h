#pragma once
// How values are written in rafile's lines.
//
// Texts are code page 437, the upper half written as the Unicode characters
// a PC screen shows (UTF-8). A text is shown as it stands (the rest of the
// line) when that reads back the same: not empty, no blank at either end,
// no control code or 255, not starting with a quote or "[". Otherwise it
// is shown in double quotes, with \" and \\ for a quote and a backslash and
// \xHH for control codes and 255. Read back, a value in quotes takes those
// escapes; a value without quotes is the rest of the line with the blanks
// around it dropped.
#include <cstdint>
#include <optional>
#include <string>

std::string QuoteText(const std::string& cp437);
// The text as it stands where that is safe, else quoted.
std::string ShowText(const std::string& cp437);
// The code page 437 text a value names, or nullopt with the reason.
std::optional<std::string> ParseText(const std::string& value, std::string& error);

// Numbers: decimal with an optional sign, or hexadecimal after "0x".
std::optional<int64_t> ParseNumber(const std::string& value);

std::string TrimBlanks(const std::string& s);
