#include "term/line_input.h"

#include <algorithm>

#include "input/keys.h"
#include "term/line_edit.h"
#include "platform/screen.h"
#include "platform/text_device.h"
#include "term/control_codes.h"
#include "term/terminal.h"
#include "platform/reset_registry.h"

LineInputSettings LineEditor;
[[maybe_unused]] const bool LineEditorResets = RegisterReset([] { LineEditor = {}; });

namespace {

// Moves are counted from where the local cursor stands, so the field must
// lie on one row.
void ShowEchoes(const EditEchoes& echo, char fill) {
  for (const EditEcho& e : echo) {
    switch (e.What) {
      case EditEcho::Kind::Text:
        Write(e.Chars);
        break;
      case EditEcho::Kind::Fill:
        RepeatChar(static_cast<uint8_t>(fill), static_cast<uint8_t>(e.Count));
        break;
      case EditEcho::Kind::Move:
        DoorGotoXY(static_cast<uint8_t>(std::clamp(CrtWhereX() + e.Count, 1, 255)),
                   static_cast<uint8_t>(CrtWhereY()));
        break;
    }
  }
}

}  // namespace

uint8_t LineInput(std::string& text, uint8_t maxLength, const CharSet& accepted, const CharSet& exitCodes,
                  char fill) {
  EditEchoes echo;
  LineEdit edit = StartLineEdit(text, maxLength, accepted, exitCodes, fill, LineEditor, Codes.BackquoteCodes, echo);
  ShowEchoes(echo, fill);
  for (;;) {
    uint8_t key = static_cast<uint8_t>(GetKey());
    const bool extended = key == 0;
    if (extended) key = static_cast<uint8_t>(GetKey());
    echo.clear();
    const uint8_t code = EditKey(edit, key, extended, echo);
    ShowEchoes(echo, fill);
    text = edit.Text;
    if (exitCodes[code]) return code;
  }
}
