/*
 * Fills an exact number of bytes with lines of ANSI pieces, walking the table in a fixed order so
 * equal arguments give equal art.
 */
#include "screen_art.h"

namespace {

const char* const Pieces[] = {
    "\x1b[1;33;44m", "\xc9\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xbb", "\x1b[0m", "  ", "\x1b[36mThe ", "\x1b[1mquiz",
    "\x1b[0m door ", "\xb0\xb1\xb2\xdb", "\x1b[5;31mnew!", "\x1b[10C", "\x1b[32mcall us ", "\x1b[1;34m\xba",
    " plain text with a few words ", "\x1b[35mcoloured", "\x1b[K", "\xdc\xdf\xdb\xdb\xdf\xdc", "\x1b[37;40m",
    "\x1b[12;30H", "\xc4\xc4\xc4\xc4\xc4\xc4", "\x1b[0;1;32mFidoNet ", "\xb3 ", "\x1b[2;41m  ",
};
constexpr size_t PieceCount = sizeof Pieces / sizeof Pieces[0];

}  // namespace

std::string QuizScreenArt(size_t bytes, size_t lines) {
  std::string art;
  art.reserve(bytes);
  size_t piece = 0;
  for (size_t i = 0; i < lines; ++i) {
    // Line lengths spread the bytes evenly, CR LF included.
    const size_t end = (i + 1) * bytes / lines;
    // With 100 bytes in 3 lines the ends are 33, 66 and 100, leaving room for 31, 31 and 32. Each
    // line needs at least 2 bytes, as the subtraction is unsigned.
    const size_t room = end - art.size() - 2;
    std::string line;
    for (;;) {
      const std::string next = Pieces[piece % PieceCount];
      if (line.size() + next.size() > room) break;
      line += next;
      // A piece that did not fit is tried first on the next line.
      piece = piece * 7 % 23 + 1;  // a fixed walk through the pieces
    }
    line.resize(room, ' ');
    art += line;
    art += "\r\n";
  }
  return art;
}
