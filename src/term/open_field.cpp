#include "term/open_field.h"

#include "platform/base/reset_registry.h"

namespace doorkit::internal {

OpenField Field;
[[maybe_unused]] const bool OpenFieldResets = RegisterReset([] { Field = {}; });

void NoteOutsideOutput() {
  if (Field.Open && !Field.EditorWriting) Field.Disturbed = true;
}

}  // namespace doorkit::internal
