/*
 * Turns a colour name into its number by folding case and spelling, then searching a table whose
 * order is the numbering.
 */
#include "blocks/colour_names.h"

#include <array>
#include <cctype>
#include <string>

namespace doorkit::internal {

namespace {

constexpr std::array<std::string_view, 16> Names = {
    "black", "blue",     "green",     "cyan",      "red",      "magenta",      "brown",  "lightgray",
    "darkgray", "lightblue", "lightgreen", "lightcyan", "lightred", "lightmagenta", "yellow", "white"};

}  // namespace

std::optional<int> ColourNumber(std::string_view name) {
  std::string folded;
  for (char c : name) folded += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // "DarkGrey" becomes "darkgrey", then "darkgray", and is found at index 8.
  if (const size_t grey = folded.find("grey"); grey != std::string::npos) folded.replace(grey, 4, "gray");
  // The whole name must match, so stray spaces make it unknown.
  for (size_t i = 0; i < Names.size(); ++i)
    if (Names[i] == folded) return static_cast<int>(i);
  return std::nullopt;
}

}  // namespace doorkit::internal
