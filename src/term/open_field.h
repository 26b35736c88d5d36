#pragma once
// The answer field the line editor has open, as the door device sees it.
// Anything written through the device while the field is open, other than
// the editor's own echo (a warning, a sysop's command, a display file),
// leaves the cursor wherever that text ended; the device marks the field
// disturbed so that the editor can put both cursors back before the next
// key lands.
#include <cstdint>

namespace doorkit::internal {

struct OpenField {
  bool Open = false;
  uint8_t X = 1, Y = 1;  // where the field starts
  uint8_t Attr = 7;      // the colour the field is drawn in
  bool EditorWriting = false;
  bool Disturbed = false;
};
extern OpenField Field;

// Called by every output operation of the door device: marks an open field
// disturbed unless the editor itself is writing.
void NoteOutsideOutput();

// The kit's own text written while an answer field is open starts on a line
// of its own, so that none of it is left on the field's row once the field
// is put back.
void StartKitTextLine();

// A key poll started from inside the editor's own write may run commands
// that write; those are not the editor, so for the poll's length the field
// watch is told so.
class OutsideWriterScope {
 public:
  OutsideWriterScope() : editorWriting_(Field.EditorWriting) { Field.EditorWriting = false; }
  ~OutsideWriterScope() { Field.EditorWriting = editorWriting_; }
  OutsideWriterScope(const OutsideWriterScope&) = delete;
  OutsideWriterScope& operator=(const OutsideWriterScope&) = delete;

 private:
  bool editorWriting_;
};

}  // namespace doorkit::internal
