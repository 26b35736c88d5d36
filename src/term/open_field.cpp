/*
 * Keeps the one open field's record and flags writes that are not the editor's.
 */
#include "term/open_field.h"

#include "platform/base/reset_registry.h"
#include "platform/pc/screen.h"
#include "platform/pc/text_device.h"

namespace doorkit::internal {

OpenField Field;
[[maybe_unused]] const bool OpenFieldResets = RegisterReset([] { Field = {}; });

void NoteOutsideOutput() {
  if (Field.Open && !Field.EditorWriting) Field.Disturbed = true;
}

void StartKitTextLine() {
  // In column 1 no line break is needed.
  if (Field.Open && CrtWhereX() != 1) WriteLn();
}

}  // namespace doorkit::internal
