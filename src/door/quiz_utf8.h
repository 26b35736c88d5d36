#pragma once
// A quiz file saved as UTF-8, as every Linux editor writes it, read as the
// code page 437 text it stands for: the door compares answers and shows
// questions in code page 437, so a UTF-8 "ü" would otherwise be two bytes
// no caller can type.
#include <optional>
#include <string>
#include <string_view>

// Valid UTF-8 holding at least one byte of 80h or above: a file of plain
// ASCII reads the same either way and is not counted as UTF-8.
bool IsUtf8WithHighBytes(std::string_view bytes);
// The code page 437 text of valid UTF-8 in which every character has a
// byte of its own, or nullopt. Characters whose code page 437 byte is a
// control code (a smiling face is byte 1) count as missing: turned into
// their bytes they would end a line or the text.
std::optional<std::string> Utf8TextToCp437(std::string_view bytes);
// The quiz file's bytes are UTF-8 that code page 437 can hold whole, so
// the door reads it converted.
bool QuizTextIsUtf8(std::string_view bytes);
