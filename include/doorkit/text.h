#pragma once
/// @file
/// Helpers for the door's texts: code page 437 strings, of at most 255
/// characters where the BBS's own texts are (MaxText), each operation
/// returning a new text.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace doorkit {

/// The longest text the BBS's own fields hold.
constexpr size_t MaxText = 255;

/// The first max characters.
std::string Cut(const std::string& s, size_t max = MaxText);
/// A number in decimal; "0" for any value of 0 or below, as the BBS's own
/// texts have it (write a negative number with Write or std::to_string).
std::string IntToStr(int32_t value);
/// The number a text holds, blanks around it allowed, a sign and "$" for
/// hexadecimal too; 0 for anything that is not a number.
int32_t StrToInt(const std::string& s);
/// Padded with blanks on the left (right-aligned), or on the right, to width.
std::string PadLeft(const std::string& s, int width);
/// Padded with blanks on the right (left-aligned) to width.
std::string PadRight(const std::string& s, int width);
/// Without leading blanks, trailing blanks, or both (blank: NUL, TAB, space, 255).
std::string TrimLead(const std::string& s);
/// Without trailing blanks.
std::string TrimTrail(const std::string& s);
/// Without leading or trailing blanks.
std::string TrimStr(const std::string& s);
/// Upper-cased, code page 437 letters included.
std::string UpperStr(const std::string& s);
/// Each byte below 32, and 127, made '?': a caller's text safe for a
/// terminal or a line of a file.
std::string WithoutControlBytes(const std::string& s);
/// Today as MM-DD-YY, and the time of day as HH:MM[:SS[.hh]].
std::string TodayStr();
/// The time of day as HH:MM, with :SS and .hh when asked.
std::string NowTimeStr(bool withSeconds = false, bool withHundredths = false);

/// The reflected CRC-32 (polynomial EDB88320h) of bytes, continuing from
/// crc; without the final complement (the usual CRC-32 is
/// ~Crc32(bytes)).
uint32_t Crc32(std::string_view bytes, uint32_t crc = 0xFFFFFFFF);
/// Crc32 of the upper-cased text as a signed number: how the quiz door
/// judges answers without storing them.
int32_t TextCrc32(const std::string& text);

/// Code page 437 text as UTF-8 (control bytes stay as they are).
std::string Cp437ToUtf8(std::string_view text);
/// UTF-8 as code page 437 text, when every character has a byte of its own
/// there; nullopt when one has none, when one would become a control byte,
/// or when the text is not valid UTF-8.
std::optional<std::string> Utf8ToCp437(std::string_view utf8);

}  // namespace doorkit
