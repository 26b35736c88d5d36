#include "blocks/pause.h"

#include <algorithm>

#include "platform/pc/screen.h"
#include "platform/pc/text_device.h"

namespace doorkit {
using namespace internal;

Key Pause(const std::string& prompt) {
  const int start = CrtWhereX();
  Write(prompt);
  const Key key = ReadKey();
  // Counted on the screen rather than in the text, so colour codes in the
  // prompt take no room; rubbed out with backspaces, which every caller's
  // terminal has, cursor commands or not.
  const auto width = static_cast<size_t>(std::max(CrtWhereX() - start, 0));
  const std::string back(width, '\b');
  Write(back, std::string(width, ' '), back);
  return key;
}

}  // namespace doorkit

