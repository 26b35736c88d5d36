#pragma once
/// @file
/// Formatted printing with named colours, on {fmt} format strings (checked
/// when the door is compiled):
///
/// @code
///   doorkit::Print("`yellow`{}`lightgray` scored {:>5} points\r\n", name, score);
///   doorkit::PrintLn("`white on blue` Top ten `lightgray on black`");
/// @endcode
///
/// Colour tags sit between backquotes: "`yellow`" the foreground, "`white on
/// blue`" both, "``" one backquote; the names are black, blue, green, cyan,
/// red, magenta, brown, lightgray, darkgray, lightblue, lightgreen,
/// lightcyan, lightred, lightmagenta, yellow, white, in any case (a
/// background is one of the first eight). What Print writes is text only:
/// the kit's display codes (backquote and control codes) in the format or
/// the arguments are shown, never acted on, so a caller's own text is safe
/// to print. A tag that names no colour throws std::invalid_argument.
///
/// The kit uses {fmt} header-only (FMT_HEADER_ONLY, which the CMake package
/// and doorkit.pc set): a door needs its headers and no library.
#include <fmt/format.h>

#include <utility>

namespace doorkit {

/// Writes format with its arguments filled in, the colour tags setting the
/// door's colour; what Print and PrintLn call.
void PrintFormatted(fmt::string_view format, fmt::format_args args);

/// Writes the format string with its arguments filled in.
template <class... Args>
void Print(fmt::format_string<Args...> format, Args&&... args) {
  PrintFormatted(fmt::string_view(format), fmt::make_format_args(args...));
}

/// The same as Print, then CR LF.
template <class... Args>
void PrintLn(fmt::format_string<Args...> format, Args&&... args) {
  PrintFormatted(fmt::string_view(format), fmt::make_format_args(args...));
  PrintFormatted("\r\n", {});
}

}  // namespace doorkit
