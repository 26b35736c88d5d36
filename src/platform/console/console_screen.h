#pragma once
// Drawing the cell screen on the curses screen in use: only the cells that
// changed since the last draw, the cursor, the bell, and a note saying what
// is hidden when the terminal is too small for 80 x 25.
#include <string>

#include "platform/console/console_colours.h"

namespace doorkit::internal {

// A new curses screen (or one that must be drawn afresh): the next draw
// draws every cell.
void PainterReset(ColourMode mode);
void PainterInvalidate();
// A line of the program's own below the 25 rows (doormon's help line),
// shown in reverse when the terminal has a row to spare; empty for none.
// coverLastRow: on a terminal without a spare row it is shown over the
// size note, or over the last row when there is no note (for a while: the
// caller takes it away again). Whatever it covered is drawn whole again
// once it no longer covers it.
void PainterSetFooter(const std::string& text, bool coverLastRow = false);
// A few words put before the size note of a terminal smaller than the
// screen (doormon's detach key), so that they stay in view there when the
// footer has no row of its own; empty for none.
void PainterSetNotePrefix(const std::string& text);
// Draws what changed; false when there was nothing to draw.
bool PainterDraw();
// What to write after endwin so that the last screen stays in view with the
// cursor below it: on a terminal with an alternate screen (which endwin
// leaves) the screen again as text, otherwise a cursor move below it.
std::string PainterExitText();

}  // namespace doorkit::internal
