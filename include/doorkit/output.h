#pragma once
/// @file
/// Writing to the caller and the local screen at once, in the caller's
/// terminal language (ANSI, AVATAR or plain text, as the BBS says).
///
/// Texts are code page 437 bytes; they may carry the BBS's display codes
/// (a backquote code such as `F14: for a colour, control-F and control-K
/// codes), which the kit turns into the caller's sequences. A text a caller
/// typed must lose its control bytes and backquotes before another caller
/// sees it (WithoutControlBytes in text.h and a look for '`').
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>

namespace doorkit {

/// A byte to be written as the character it is: Write(Char(65)) writes "A",
/// Write(65) writes "65".
struct Char {
  /// The byte c, of any integer type.
  template <std::integral T>
  constexpr explicit Char(T c) : Byte(static_cast<char>(c)) {}
  char Byte;  ///< the byte written
};

/// @cond
namespace detail {
inline void AppendOne(std::string& out, std::string_view text) { out.append(text); }
inline void AppendOne(std::string& out, const char* text) { out.append(text); }
inline void AppendOne(std::string& out, const std::string& text) { out.append(text); }
inline void AppendOne(std::string& out, char c) { out.push_back(c); }
inline void AppendOne(std::string& out, Char c) { out.push_back(c.Byte); }
/// Every other integer, uint8_t and signed char too, is a number.
template <std::integral T>
  requires(!std::same_as<T, char> && !std::same_as<T, bool>)
void AppendOne(std::string& out, T value) {
  out.append(std::to_string(value));
}
/// A bool says nothing a caller can read; write the text you mean.
void AppendOne(std::string& out, bool) = delete;
template <class... Args>
std::string Joined(const Args&... args) {
  std::string out;
  (AppendOne(out, args), ...);
  return out;
}
}  // namespace detail
/// @endcond

/// The text as one write operation to both screens: display codes
/// expanded, the line and the time served. A lost carrier ends the call
/// (CallEnded).
void WriteText(std::string_view text);
/// The same, then CR LF.
void WriteLineText(std::string_view text);
/// A line on the sysop's screen only, the caller sees nothing.
void LocalOnlyLineText(std::string_view text);

/// Texts (std::string, string views, C strings, char), numbers (every
/// integer type, written in decimal) and Char(c), written as one text:
///   WriteLn("Node ", NodeNumber(), ": ", CallerName());
template <class... Args>
void Write(const Args&... args) {
  WriteText(detail::Joined(args...));
}
/// The same as Write, then CR LF.
template <class... Args>
void WriteLn(const Args&... args) {
  WriteLineText(detail::Joined(args...));
}
/// A line on the sysop's screen only, made as Write makes its text.
template <class... Args>
void LocalOnlyWriteLn(const Args&... args) {
  LocalOnlyLineText(detail::Joined(args...));
}

/// The PC's sixteen colours; backgrounds take Black to LightGrey.
enum class Colour : uint8_t {
  Black, Blue, Green, Cyan, Red, Magenta, Brown, LightGrey,
  DarkGrey, LightBlue, LightGreen, LightCyan, LightRed, LightMagenta, Yellow, White,
};
/// Added to a foreground colour: the text blinks.
constexpr int Blink = 128;
/// The foreground for what is written next: 0-15, +128 blinks (only the
/// low 8 bits count).
void TextColour(int colour);
/// The foreground as a named colour.
void TextColour(Colour colour);
/// The background: 0-7.
void TextBackground(int colour);
/// The background as a named colour.
void TextBackground(Colour colour);
/// The cursor to column x, row y, both from 1; a place outside the screen
/// leaves the cursor where it is.
void GotoXY(int x, int y);
/// Clears the screen (in the background colour) and puts the cursor top left.
void ClearScreen();
/// Clears the line from the cursor to its end.
void ClearToEndOfLine();
/// Where the cursor is: column and row, from 1.
int WhereX();
/// The cursor's row, from 1.
int WhereY();

}  // namespace doorkit
