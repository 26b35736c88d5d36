#pragma once
// Text written as characters only for a while: the kit's backquote and
// control codes in it are not acted on. For text that was never meant as
// display codes (a screen's saved cells, a door's formatted print).
#include "term/control_codes.h"

namespace doorkit::internal {

class LiteralWriteScope {
 public:
  LiteralWriteScope() : backquote_(Codes.BackquoteCodes), control_(Codes.ControlCodes) {
    Codes.BackquoteCodes = false;
    Codes.ControlCodes = false;
  }
  ~LiteralWriteScope() {
    Codes.BackquoteCodes = backquote_;
    Codes.ControlCodes = control_;
  }
  LiteralWriteScope(const LiteralWriteScope&) = delete;
  LiteralWriteScope& operator=(const LiteralWriteScope&) = delete;

 private:
  bool backquote_, control_;
};

}  // namespace doorkit::internal
