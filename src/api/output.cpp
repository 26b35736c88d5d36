// Writing, colours and the cursor: each public call is one of the kit's
// own, so a door's write is one write operation as the kit's are.
#include "doorkit/output.h"

#include "platform/pc/screen.h"
#include "platform/pc/text_device.h"
#include "term/terminal.h"

namespace doorkit {

void WriteText(std::string_view text) { internal::Write(text); }
void WriteLineText(std::string_view text) { internal::WriteLn(text); }
void LocalOnlyLineText(std::string_view text) { internal::LocalOnlyWriteLn(text); }

void TextColour(int colour) { internal::DoorTextColor(static_cast<uint8_t>(colour)); }
void TextColour(Colour colour) { TextColour(static_cast<int>(colour)); }
void TextBackground(int colour) { internal::DoorTextBackground(static_cast<uint8_t>(colour)); }
void TextBackground(Colour colour) { TextBackground(static_cast<int>(colour)); }

// Positions are bytes to the kit, so only their low 8 bits count.
void GotoXY(int x, int y) { internal::DoorGotoXY(static_cast<uint8_t>(x), static_cast<uint8_t>(y)); }
void ClearScreen() { internal::DoorClrScr(); }
void ClearToEndOfLine() { internal::DoorClrEol(); }
int WhereX() { return internal::CrtWhereX(); }
int WhereY() { return internal::CrtWhereY(); }

}  // namespace doorkit
