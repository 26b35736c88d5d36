#include "platform/pc/text_device.h"
#include "session/session.h"
#include "term/avatar_codes.h"
#include "term/control_codes.h"

namespace doorkit::internal {

void RepeatChar(uint8_t c, uint8_t count) {
  // The AVATAR repeat code is shorter from three characters on.
  if (Session.AvatarMode && count >= 3) {
    Write(static_cast<char>(Avatar::Repeat), static_cast<char>(c), static_cast<char>(count));
    return;
  }
  for (uint8_t i = 0; i < count; ++i) Write(static_cast<char>(c));
}

}  // namespace doorkit::internal
