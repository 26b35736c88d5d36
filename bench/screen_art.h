#pragma once
// The quiz screen the benchmarks show: ANSI art of a given size.
#include <cstddef>
#include <string>

// Exactly `bytes` bytes in `lines` lines ending in CR LF, with colours,
// cursor moves and box drawing, as art files have. None of it is a dot (the
// answer field's fill), a backquote or a control-F or control-K code, as
// plain art files hold none.
std::string QuizScreenArt(size_t bytes, size_t lines);

// The art's density: a 1 MiB quiz screen has 12,000 lines.
constexpr size_t ArtLinesFor(size_t bytes) { return bytes * 12000 / (1024 * 1024); }
