#include "term/line_input.h"

#include <algorithm>
#include <optional>

#include "input/keys.h"
#include "term/line_edit.h"
#include "platform/pc/screen.h"
#include "platform/pc/text_device.h"
#include "term/control_codes.h"
#include "term/open_field.h"
#include "term/terminal.h"
#include "platform/base/reset_registry.h"

namespace doorkit::internal {

LineInputSettings LineEditor;
[[maybe_unused]] const bool LineEditorResets = RegisterReset([] { LineEditor = {}; });

namespace {

// Moves are counted from where the local cursor stands, so the field must
// lie on one row.
void ShowEcho(const EditEcho& e, char fill) {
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

// The editor's own output, which the door device is not to take for text
// written over the field.
class EditorWriteScope {
 public:
  EditorWriteScope() : was_(Field.EditorWriting) { Field.EditorWriting = true; }
  ~EditorWriteScope() { Field.EditorWriting = was_; }
  EditorWriteScope(const EditorWriteScope&) = delete;
  EditorWriteScope& operator=(const EditorWriteScope&) = delete;

 private:
  bool was_;
};

// A redraw polls the keys as it writes, and a command run from such a poll
// may write over the field again; a few tries, and the next key's turn
// catches anything later.
constexpr int RedrawTries = 3;

// After other text: the field's colour, both cursors at its start, its text
// and fill drawn again (that text was written from the cursor in the field,
// over its tail), and the cursor at its place. Nothing at all when no other
// text came.
void RestoreField(const LineEdit& ed) {
  EditorWriteScope own;
  for (int i = 0; i < RedrawTries && Field.Disturbed; ++i) {
    Field.Disturbed = false;
    Crt.LocalAttr = Field.Attr;
    SendAttr();
    DoorPlaceCursor(Field.X, Field.Y);
    // A plain caller's cursor cannot go back up: the field moves to the row
    // the cursor reached.
    Field.Y = static_cast<uint8_t>(CrtWhereY());
    for (const EditEcho& e : RedrawnField(ed)) ShowEcho(e, ed.Fill);
  }
}

// A command run from a poll between the parts of an echo would leave the
// rest of it counting from the wrong place: the field is drawn whole instead.
void ShowEchoes(const EditEchoes& echo, const LineEdit& ed) {
  EditorWriteScope own;
  for (const EditEcho& e : echo) {
    if (Field.Disturbed) break;
    ShowEcho(e, ed.Fill);
  }
  RestoreField(ed);
}

// The field is open for one run of the editor. A field opened inside it (a
// prompt of a command run from a poll) puts the outer record back when it
// closes, marked disturbed, since its own drawing went over the screens;
// so does the end of the door thrown through it.
class FieldScope {
 public:
  FieldScope() : outer_(Field) {
    Field = {};
    Field.Open = true;
    Field.X = static_cast<uint8_t>(CrtWhereX());
    Field.Y = static_cast<uint8_t>(CrtWhereY());
    Field.Attr = Crt.LocalAttr;
  }
  ~FieldScope() {
    Field = outer_;
    Field.Disturbed = outer_.Disturbed || outer_.Open;
  }
  FieldScope(const FieldScope&) = delete;
  FieldScope& operator=(const FieldScope&) = delete;

 private:
  OpenField outer_;
};

// The editor's run over one field. A field already drawn (drawnAt set) is
// picked up with the cursor at that place of its text, nothing sent; the
// place the cursor ended at is left in endPos when one is given.
uint8_t RunLineEditor(std::string& text, std::optional<uint8_t> drawnAt, uint8_t* endPos, uint8_t maxLength,
                      const CharSet& accepted, const CharSet& exitCodes, char fill) {
  FieldScope field;
  EditEchoes echo;
  LineEdit edit = StartLineEdit(text, maxLength, accepted, exitCodes, fill, LineEditor, Codes.BackquoteCodes, echo);
  if (drawnAt) {
    edit.ClearPending = false;
    edit.Pos = std::min<uint8_t>(*drawnAt, static_cast<uint8_t>(edit.Text.size()));
    // The field's record counts from its first place, where the cursor
    // stands only when the run starts there.
    Field.X = static_cast<uint8_t>(std::max(CrtWhereX() - edit.Pos, 1));
  } else {
    ShowEchoes(echo, edit);
  }
  for (;;) {
    uint8_t key = static_cast<uint8_t>(GetKey());
    const bool extended = key == 0;
    if (extended) key = static_cast<uint8_t>(GetKey());
    // The key is for the field: whatever the wait for it wrote elsewhere,
    // it is to land there.
    RestoreField(edit);
    echo.clear();
    const uint8_t code = EditKey(edit, key, extended, echo);
    ShowEchoes(echo, edit);
    text = edit.Text;
    if (endPos) *endPos = edit.Pos;
    if (exitCodes[code]) return code;
  }
}

}  // namespace

uint8_t LineInput(std::string& text, uint8_t maxLength, const CharSet& accepted, const CharSet& exitCodes,
                  char fill) {
  return RunLineEditor(text, std::nullopt, nullptr, maxLength, accepted, exitCodes, fill);
}

uint8_t LineInputAt(std::string& text, uint8_t& pos, uint8_t maxLength, const CharSet& accepted,
                    const CharSet& exitCodes, char fill) {
  return RunLineEditor(text, pos, &pos, maxLength, accepted, exitCodes, fill);
}

}  // namespace doorkit::internal
