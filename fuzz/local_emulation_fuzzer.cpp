// Arbitrary bytes through the AVATAR filter and the ANSI interpreter, as a
// hostile display file or line noise would bring them. Whatever they say,
// the window and the cursor stay on the 80 x 25 screen and the AVATAR buffer
// within its 255 characters.
#include <cstdio>
#include <cstdlib>

#include "platform/screen.h"
#include "platform/reset_registry.h"
#include "session/session.h"
#include "term/local_emulation.h"

namespace {

void Check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "invariant broken: %s\n", what);
  std::abort();
}

void CheckScreen() {
  Check(Crt.WinLeft >= 1 && Crt.WinRight <= ScreenCols && Crt.WinLeft <= Crt.WinRight, "window columns");
  Check(Crt.WinTop >= 1 && Crt.WinBottom <= ScreenRows && Crt.WinTop <= Crt.WinBottom, "window rows");
  Check(Crt.CurX >= Crt.WinLeft && Crt.CurX <= Crt.WinRight, "cursor column");
  Check(Crt.CurY >= Crt.WinTop && Crt.CurY <= Crt.WinBottom, "cursor row");
  Check(Emulation.AvatarBuffer.size() <= 255, "AVATAR buffer");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  ResetKit();
  // The first byte picks the session: bit 0 AVATAR, bit 1 a status page
  // (the door then owns rows 1-23 only).
  const uint8_t mode = data[0];
  Session.DoorActive = true;
  Session.AnsiMode = true;
  Session.AvatarMode = mode & 1;
  SetStatusPage(mode & 2 ? 1 : 10);
  if (mode & 2) CrtWindow(1, 1, ScreenCols, 23);
  for (size_t i = 1; i < size; ++i) {
    for (char t : AvatarFilter(data[i])) LocalWrite(static_cast<uint8_t>(t));
    CheckScreen();
  }
  return 0;
}
