#pragma once
// A print format taken apart: the runs of {fmt} format text and the colour
// tags between them. A tag is a colour name between backquotes, "`yellow`",
// or a foreground on a background, "`white on blue`"; "``" is one
// backquote. Backquotes cannot be mistaken for {fmt}'s braces, and inside a
// replacement field ("{:`>8}") a backquote is the field's own.
//
// Each run is formatted on its own against all the print's arguments, so
// the automatic argument numbers ("{}") are written out in the runs
// ("{0}", "{1}", ...) as they count across the whole format.
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace doorkit::internal {

struct PrintPiece {
  std::string Format;            // a run of format text, when no colour is set
  std::optional<int> Foreground;  // a tag: 0-15
  std::optional<int> Background;  // a tag's "on" colour: 0-7
  bool IsTag() const { return Foreground.has_value(); }
};

// Throws std::invalid_argument for a tag that is not closed or names no
// colour (a background must be one of the first eight).
std::vector<PrintPiece> PrintPieces(std::string_view format);

}  // namespace doorkit::internal
