/*
 * Prints the pieces of a split format in order: tags set the colour, and text runs are formatted
 * and written.
 */
#include "blocks/print.h"

#include "blocks/literal_write_scope.h"
#include "blocks/print_format.h"
#include "platform/pc/text_device.h"
#include "term/terminal.h"

namespace doorkit {
using namespace internal;

void PrintFormatted(fmt::string_view format, fmt::format_args args) {
  for (const PrintPiece& piece : PrintPieces(std::string_view(format.data(), format.size()))) {
    if (piece.IsTag()) {
      // A tag without a background leaves the present one standing.
      if (piece.Background) DoorTextBackground(static_cast<uint8_t>(*piece.Background));
      DoorTextColor(static_cast<uint8_t>(*piece.Foreground));
      continue;
    }
    const std::string text = fmt::vformat(piece.Format, args);
    // Covers just this write, so backquotes from an argument's value show as characters.
    LiteralWriteScope literal;
    Write(text);
  }
}

}  // namespace doorkit

