#pragma once
// The line editor's settings changed for one field of a block and put back
// after it, however the field ends (a hang-up throws through it).
#include "term/line_input.h"

namespace doorkit::internal {

class EditorSettingsScope {
 public:
  explicit EditorSettingsScope(const LineInputSettings& settings) : outer_(LineEditor) { LineEditor = settings; }
  ~EditorSettingsScope() { LineEditor = outer_; }
  EditorSettingsScope(const EditorSettingsScope&) = delete;
  EditorSettingsScope& operator=(const EditorSettingsScope&) = delete;

 private:
  LineInputSettings outer_;
};

}  // namespace doorkit::internal
