// Cursor moves on both screens, sent in the fewest characters the caller's
// terminal language allows.
#include <array>
#include <cstdlib>

#include "platform/pc/screen.h"
#include "serial/fossil.h"
#include "session/session.h"
#include "term/avatar_codes.h"
#include "term/open_field.h"
#include "term/terminal.h"

namespace doorkit::internal {

namespace {

constexpr size_t NotApplicable = 20;

std::string Num(int v) { return std::to_string(v); }

// The plain caller has no cursor commands: rows are gained with line ends,
// columns with blanks and backspaces, written through the device so both
// sides move alike. Each step stops when it no longer gets closer (a window
// narrower than the target, or a code swallowing the output), so no target
// can keep it writing for ever.
template <class Far, class Step>
void PlainSteps(Far distance, Step write) {
  for (int left = distance(); left > 0;) {
    write(left);
    const int now = distance();
    if (now >= left) return;
    left = now;
  }
}

void PlainMove(int x, int y) {
  PlainSteps([&] { return y - CrtWhereY(); },
             [](int n) {
               std::string s;
               for (int i = 0; i < n; ++i) s += "\r\n";
               Write(s);
             });
  PlainSteps([&] { return x - CrtWhereX(); }, [](int n) { Write(std::string(static_cast<size_t>(n), ' ')); });
  PlainSteps([&] { return CrtWhereX() - x; }, [](int n) { Write(std::string(static_cast<size_t>(n), '\b')); });
}

void AvatarMove(int x, int y) {
  const int cx = CrtWhereX(), cy = CrtWhereY();
  Term.InsertMode = false;
  if (x == cx && y == cy + 1)
    SendString(Avatar::Command(Avatar::Down));
  else if (x == cx && y == cy - 1)
    SendString(Avatar::Command(Avatar::Up));
  else if (x == cx + 1 && y == cy)
    SendString(Avatar::Command(Avatar::Right));
  else if (x == cx - 1 && y == cy)
    SendString(Avatar::Command(Avatar::Left));
  else
    SendString(Avatar::Command(Avatar::Goto, {static_cast<uint8_t>(y), static_cast<uint8_t>(x)}));
}

}  // namespace

std::string AnsiMoveSequence(int cx, int cy, int x, int y) {
  const std::string csi = "\033[";
  const std::array<std::string, 6> candidates = {
      csi + Num(y) + ";" + Num(x) + "H",
      x == 1 ? csi + Num(y) + "H" : std::string(),
      y == 1 ? csi + ";" + Num(x) + "H" : std::string(),
      x == 1 && y == 1 ? csi + "H" : std::string(),
      x == cx && y != cy ? csi + Num(std::abs(y - cy)) + (y < cy ? "A" : "B") : std::string(),
      y == cy && x != cx ? csi + Num(std::abs(x - cx)) + (x < cx ? "D" : "C") : std::string(),
  };
  size_t best = 0;
  for (size_t i = 1; i < candidates.size(); ++i) {
    const size_t len = candidates[i].empty() ? NotApplicable : candidates[i].size();
    if (len < candidates[best].size()) best = i;
  }
  return candidates[best];
}

namespace {
// The place a move may go to: on the screen, and above the status rows
// while a status page is on show.
void KeepOnDoorScreen(uint8_t& x, uint8_t& y) {
  if (x > 80) x = 80;
  if (y > 25) y = 25;
  if (StatusPage() < NoStatusPage && y > 23) y = 23;
}
}  // namespace

void DoorGotoXY(uint8_t x, uint8_t y) {
  if (!Session.DoorActive) {
    CrtGotoXY(x, y);
    return;
  }
  KeepOnDoorScreen(x, y);
  if (CrtWhereX() == x && CrtWhereY() == y) return;
  NoteOutsideOutput();
  if (Session.AvatarMode) {
    AvatarMove(x, y);
    CrtGotoXY(x, y);
  } else if (Session.AnsiMode) {
    SendString(AnsiMoveSequence(CrtWhereX(), CrtWhereY(), x, y));
    CrtGotoXY(x, y);
  } else {
    PlainMove(x, y);
  }
}

void DoorPlaceCursor(uint8_t x, uint8_t y) {
  if (!Session.DoorActive) {
    CrtGotoXY(x, y);
    return;
  }
  KeepOnDoorScreen(x, y);
  NoteOutsideOutput();
  if (Session.AvatarMode) {
    Term.InsertMode = false;
    SendString(Avatar::Command(Avatar::Goto, {y, x}));
    CrtGotoXY(x, y);
  } else if (Session.AnsiMode) {
    // From no known place, so that the sequence is the absolute one.
    SendString(AnsiMoveSequence(0, 0, x, y));
    CrtGotoXY(x, y);
  } else {
    PlainMove(x, y);
  }
}

}  // namespace doorkit::internal
