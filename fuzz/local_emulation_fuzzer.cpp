// Arbitrary bytes through the AVATAR filter and the ANSI interpreter, as a
// hostile display file or line noise would bring them. Whatever they say,
// the window and the cursor stay on the 80 x 25 screen and the AVATAR buffer
// within its 255 characters; and bytes written a run at a time leave the
// screen as the same bytes written one at a time.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/pc/screen.h"
#include "support/test_session.h"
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

// AVATAR or ANSI; the status rows shown (page 1) or not (page 10).
void StartSession(uint8_t mode) {
  OpenTestSession({.avatar = (mode & 1) != 0, .statusPage = static_cast<uint8_t>(mode & 2 ? 1 : 10)});
}

bool SameScreen(const LocalScreen& a, const LocalScreen& b) {
  return a.Cells == b.Cells && a.WinLeft == b.WinLeft && a.WinTop == b.WinTop && a.WinRight == b.WinRight &&
         a.WinBottom == b.WinBottom && a.CurX == b.CurX && a.CurY == b.CurY && a.LocalAttr == b.LocalAttr &&
         a.Bells == b.Bells;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // The first byte picks the session: bit 0 AVATAR, bit 1 a status page
  // (the door then owns rows 1-23 only); the bits above, for a caller
  // without AVATAR, the pieces the same bytes are written in again.
  const uint8_t mode = data[0];
  StartSession(mode);
  for (size_t i = 1; i < size; ++i) {
    for (char t : AvatarFilter(data[i])) LocalWrite(static_cast<uint8_t>(t));
    CheckScreen();
  }
  if (mode & 1) return 0;
  // Straight to the interpreter, a run at a time, the bytes must leave
  // everything as they do one at a time.
  StartSession(mode);
  for (size_t i = 1; i < size; ++i) LocalWrite(data[i]);
  const LocalScreen byByte = Crt;
  const EmulationState emulation = Emulation;
  StartSession(mode);
  const size_t piece = (mode >> 2) + 1u;
  for (size_t at = 1; at < size; at += piece) {
    LocalWriteText(data + at, std::min(piece, size - at));
    CheckScreen();
  }
  Check(SameScreen(byByte, Crt), "the screen written in runs as byte by byte");
  Check(emulation.InSequence == Emulation.InSequence && emulation.ParamIndex == Emulation.ParamIndex &&
            emulation.Params == Emulation.Params,
        "the interpreter's state written in runs as byte by byte");
  return 0;
}
