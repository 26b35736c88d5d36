/*
 * Walks a print format once, collecting text into a run and closing that run at each colour tag.
 * Brace depth tells a tag's backquote from one inside a replacement field. Automatic arguments are
 * numbered on the way, since the runs are later formatted separately.
 */
#include "blocks/print_format.h"

#include "blocks/colour_names.h"

namespace doorkit::internal {

namespace {

constexpr char TagMark = '`';
constexpr std::string_view On = " on ";
constexpr int Backgrounds = 8;

PrintPiece Tag(std::string_view tag) {
  const size_t on = tag.find(On);
  // Without " on " the position is npos, so the whole tag is taken as the foreground.
  const std::optional<int> fg = ColourNumber(tag.substr(0, on));
  std::optional<int> bg;
  if (on != std::string_view::npos) {
    bg = ColourNumber(tag.substr(on + On.size()));
    // "white on yellow" is refused, as yellow is 14 and backgrounds stop at 7.
    if (!bg || *bg >= Backgrounds) throw std::invalid_argument("no background colour in print tag `" + std::string(tag) + "`");
  }
  if (!fg) throw std::invalid_argument("no colour named in print tag `" + std::string(tag) + "`");
  return {{}, fg, bg};
}

}  // namespace

std::vector<PrintPiece> PrintPieces(std::string_view format) {
  std::vector<PrintPiece> pieces;
  std::string run;
  int depth = 0;     // inside a replacement field (and its nested ones)
  int nextArg = 0;   // the automatic argument number
  const auto endRun = [&] {
    if (!run.empty()) pieces.push_back({std::move(run), {}, {}});
    run.clear();
  };
  for (size_t i = 0; i < format.size(); ++i) {
    const char c = format[i];
    const char next = i + 1 < format.size() ? format[i + 1] : '\0';
    if (depth == 0 && (c == '{' || c == '}') && next == c) {
      // Both braces are kept, because the formatter itself turns the pair into one.
      run += {c, c};
      ++i;
    } else if (c == '{') {
      ++depth;
      run += c;
      // "{:>{}}" becomes "{0:>{1}}": the outer field takes its number before the nested one.
      if (next == '}' || next == ':') run += std::to_string(nextArg++);
    } else if (c == '}') {
      if (depth > 0) --depth;
      run += c;
    } else if (c == TagMark && depth == 0) {
      if (next == TagMark) {
        run += TagMark;
        ++i;
        continue;
      }
      const size_t close = format.find(TagMark, i + 1);
      if (close == std::string_view::npos) throw std::invalid_argument("print tag not closed: " + std::string(format));
      endRun();
      pieces.push_back(Tag(format.substr(i + 1, close - i - 1)));
      // The loop's own step then moves past the closing backquote.
      i = close;
    } else {
      run += c;
    }
  }
  endRun();
  return pieces;
}

}  // namespace doorkit::internal
