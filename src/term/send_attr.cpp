// Colours sent to the caller as the difference from what the caller's
// terminal already shows.
#include "serial/fossil.h"
#include "session/session.h"
#include "term/avatar_codes.h"
#include "term/terminal.h"
#include "platform/pc/screen.h"

namespace doorkit::internal {

std::string AvatarAttrSequence(uint8_t remote, uint8_t local) {
  if (remote == local) return {};
  if ((remote ^ local) == 0x80 && (local & 0x80)) return Avatar::Command(Avatar::Blink);
  std::string s = Avatar::Command(Avatar::SetAttr, {static_cast<uint8_t>(local & 0x7F)});
  if (local & 0x80) s += Avatar::Command(Avatar::Blink);
  return s;
}

std::string AnsiAttrSequence(uint8_t remote, uint8_t local) {
  if (remote == local) return {};
  const bool bold = local & 0x08, blink = local & 0x80;
  bool fgChanged = (local & 0x07) != (remote & 0x07);
  bool bgChanged = (local & 0x70) != (remote & 0x70);
  bool boldChanged = bold != static_cast<bool>(remote & 0x08);
  bool blinkChanged = blink != static_cast<bool>(remote & 0x80);
  const uint8_t f = ColourMap[local & 0x07];
  const uint8_t b = ColourMap[(local >> 4) & 0x07];
  std::string p;
  // SGR can switch bold or blink off only by a reset, after which every
  // part that is not at its reset value has to be given again.
  if ((boldChanged && !bold) || (blinkChanged && !blink)) {
    p = "0;";
    fgChanged = f != 7;
    bgChanged = b != 0;
    boldChanged = bold;
    blinkChanged = blink;
  }
  if (boldChanged && bold) p += "1;";
  if (blinkChanged && blink) p += "5;";
  if (fgChanged) p += {'3', static_cast<char>('0' + f), ';'};
  if (bgChanged) p += {'4', static_cast<char>('0' + b), ';'};
  p.pop_back();
  return "\033[" + p + "m";
}

void SendAttr() {
  const uint8_t local = Crt.LocalAttr;
  if (Term.RemoteAttr == local) return;
  if (Session.AvatarMode) {
    Term.InsertMode = false;
    SendString(AvatarAttrSequence(Term.RemoteAttr, local));
  } else if (Session.AnsiMode) {
    SendString(AnsiAttrSequence(Term.RemoteAttr, local));
  }
  if (Session.AnsiMode || Session.AvatarMode) Term.RemoteAttr = local;
}

}  // namespace doorkit::internal
