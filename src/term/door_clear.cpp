// Clearing the screen and the rest of a line on both sides.
#include "platform/pc/screen.h"
#include "serial/fossil.h"
#include "session/session.h"
#include "term/avatar_codes.h"
#include "term/terminal.h"

namespace doorkit::internal {

void DoorClrScr() {
  if (!Session.DoorActive) {
    CrtClrScr();
    return;
  }
  Write("");
  const bool callerClears = (Session.ExitInfo[Xi::Attribute] & 0x02) != 0;
  if (Term.ClearAlways || ((Session.AnsiMode || Session.AvatarMode) && callerClears)) {
    Write(":\b \b");
    Crt.LocalAttr = 3;
    Term.RemoteAttr = 3;
    CrtClrScr();
    if (Session.AnsiMode && !Session.AvatarMode) {
      SendString("\033[0;36m\033[2J\033[H");
    } else if (!Session.AvatarMode && Session.HostState == HostDropFile) {
      // A plain terminal of another host's caller knows no colour code,
      // only the form feed; a Remote Access node sends what it always has.
      SendString(std::string(1, static_cast<char>(Avatar::ClearScreen)));
    } else {
      Term.InsertMode = false;
      SendString(Avatar::Command(Avatar::SetAttr, {3}) + static_cast<char>(Avatar::ClearScreen));
    }
  }
  ShowNodeMessages();
}

void DoorClrEol() {
  CrtClrEol();
  if (!Session.DoorActive) return;
  if (Session.AvatarMode) {
    Term.InsertMode = false;
    SendString(Avatar::Command(Avatar::ClearEol));
  } else if (Session.AnsiMode) {
    SendString("\033[K");
  } else {
    // Blanks up to column 80; bounded, since a narrower window or a code
    // swallowing blanks would keep the column below 80 for ever.
    for (int tries = 0; tries < ScreenCols && CrtWhereX() < 80; ++tries)
      Write(std::string(static_cast<size_t>(80 - CrtWhereX()), ' '));
  }
}

}  // namespace doorkit::internal
