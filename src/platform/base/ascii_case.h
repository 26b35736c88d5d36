#pragma once
// Letter case in ASCII alone: A-Z and a-z are the same letters, and every
// other byte matches only itself. The names compared this way (options,
// drop-file words, file names on disk, line settings) are ASCII by their
// nature, so neither the locale nor a code page 437 or UTF-8 letter in a
// name can change what matches. It stands at the bottom of the platform so
// that the directory lookups below every other layer share it.
#include <string_view>

namespace doorkit::internal {

constexpr char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool EqualsIgnoringCase(std::string_view a, std::string_view b);
bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix);
bool EndsWithIgnoringCase(std::string_view text, std::string_view suffix);
bool ContainsIgnoringCase(std::string_view text, std::string_view word);

}  // namespace doorkit::internal
