#pragma once
// Formatted printing with colour tags:
//
//   Print("`yellow`{}`lightgray` scored {:>5} points\r\n", name, score);
//   PrintLn("`white on blue` Top ten `lightgray on black`");
//
// The format is {fmt}'s (checked when the door is compiled); colours are
// named between backquotes (blocks/print_format.h: "`yellow`" sets the
// foreground, "`white on blue`" both, "``" is a backquote). What Print
// writes is text only: the kit's display codes (backquote and control
// codes) in the format or the arguments are shown, never acted on, so a
// caller's own text is safe to print. A tag that names no colour throws
// std::invalid_argument.
#include <fmt/format.h>

#include <utility>

namespace doorkit::internal {

void PrintFormatted(fmt::string_view format, fmt::format_args args);

template <class... Args>
void Print(fmt::format_string<Args...> format, Args&&... args) {
  PrintFormatted(fmt::string_view(format), fmt::make_format_args(args...));
}

// The same, then CR LF.
template <class... Args>
void PrintLn(fmt::format_string<Args...> format, Args&&... args) {
  PrintFormatted(fmt::string_view(format), fmt::make_format_args(args...));
  PrintFormatted("\r\n", {});
}

}  // namespace doorkit::internal
