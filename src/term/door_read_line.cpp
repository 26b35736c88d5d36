// Standard input through the door device: one line typed by the caller or
// the sysop, echoed to both sides as it is typed.
#include "input/keys.h"
#include "term/terminal.h"

namespace doorkit::internal {

void DoorReadLine(TextDevice& dev) {
  // The line and its CR LF must fit the record's buffer; keys past that
  // room are not taken into the line, and so are not echoed either.
  const uint16_t room = static_cast<uint16_t>(dev.Buffer.size() - 2);
  uint16_t k = 0;
  for (;;) {
    const uint8_t c = static_cast<uint8_t>(GetKey());
    if (c == 0) {
      GetKey();
      continue;
    }
    if (c == '\r') {
      WriteLn();
      break;
    }
    if (c == 8) {
      if (k > 0) {
        --k;
        Write("\b \b");
      }
      continue;
    }
    if (c < 0x20) continue;
    if (k >= room) continue;
    // The expander shows a doubled backquote as one.
    if (c == '`')
      Write("``");
    else
      Write(c);
    dev.Buffer[k++] = c;
  }
  dev.Buffer[k] = '\r';
  dev.Buffer[k + 1] = '\n';
  dev.BufPos = 0;
  dev.BufEnd = static_cast<uint16_t>(k + 2);
}

}  // namespace doorkit::internal
