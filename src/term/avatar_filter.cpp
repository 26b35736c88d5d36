// AVATAR commands in the output stream: collected whole, carried out on the
// local screen and passed to the caller as they came, so that the later
// stages of the output chain never see them.
#include <array>

#include "platform/pc/screen.h"
#include "serial/fossil.h"
#include "term/avatar_codes.h"
#include "term/local_emulation.h"
#include "term/terminal.h"

namespace doorkit::internal {

namespace {

using Bytes = const uint8_t*;  // the whole command, its first byte first
using Action = void (*)(Bytes b);

struct AvatarCommand {
  uint8_t Length;  // complete at this many bytes; 0: no such command
  Action Run;
  bool EndsInsert;  // any 16h command but insert-on and repeat-pattern
};

void MoveBy(int dx, int dy) { CrtGotoXY(CrtWhereX() + dx, CrtWhereY() + dy); }

void SetBoth(uint8_t attr) {
  Crt.LocalAttr = attr;
  Term.RemoteAttr = attr;
}

void RepeatPattern(const uint8_t* pattern, size_t len, uint8_t count) {
  for (int i = 0; i < count; ++i)
    for (size_t j = 0; j < len; ++j) ShowChar(pattern[j]);
}

// The commands that follow 16h, by their second byte.
constexpr std::array<AvatarCommand, Avatar::RepeatPattern + 1> VideoCommands = [] {
  std::array<AvatarCommand, Avatar::RepeatPattern + 1> t{};
  t[Avatar::SetAttr] = {3, [](Bytes b) { SetBoth(b[2] & 0x7F); }, true};
  t[Avatar::Blink] = {2, [](Bytes) { SetBoth(Crt.LocalAttr | 0x80); }, true};
  t[Avatar::Up] = {2, [](Bytes) { MoveBy(0, -1); }, true};
  t[Avatar::Down] = {2, [](Bytes) { MoveBy(0, 1); }, true};
  t[Avatar::Left] = {2, [](Bytes) { MoveBy(-1, 0); }, true};
  t[Avatar::Right] = {2, [](Bytes) { MoveBy(1, 0); }, true};
  t[Avatar::ClearEol] = {2, [](Bytes) { CrtClrEol(); }, true};
  t[Avatar::Goto] = {4, [](Bytes b) { CrtGotoXY(b[3], b[2]); }, true};
  t[Avatar::InsertOn] = {2, [](Bytes) { Term.InsertMode = true; }, false};
  t[Avatar::ScrollUp] = {7, [](Bytes b) { ScrollArea(true, b[2], b[3], b[4], b[5], b[6]); }, true};
  t[Avatar::ScrollDown] = {7, [](Bytes b) { ScrollArea(false, b[2], b[3], b[4], b[5], b[6]); }, true};
  t[Avatar::ClearArea] = {5, [](Bytes b) { FillArea(b[2] & 0x7F, ' ', b[3], b[4]); }, true};
  t[Avatar::FillArea] = {6, [](Bytes b) { FillArea(b[2], b[3], b[4], b[5]); }, true};
  t[Avatar::DeleteChar] = {2, [](Bytes) { DeleteCharAtCursor(); }, true};
  // Repeat pattern: ^V ^Y n, n characters, count. Its length is read from
  // the command itself.
  t[Avatar::RepeatPattern] = {0, [](Bytes b) { RepeatPattern(b + 3, b[2], b[3 + b[2]]); }, false};
  return t;
}();

constexpr size_t Incomplete = 0;

// The length at which the collected bytes make a whole command.
size_t CompleteLength(const std::string& buf) {
  const uint8_t b0 = static_cast<uint8_t>(buf[0]);
  if (b0 == Avatar::ClearScreen) return 1;
  if (b0 == Avatar::Repeat) return 3;
  if (buf.size() < 2) return Incomplete;
  const uint8_t b1 = static_cast<uint8_t>(buf[1]);
  if (b1 == Avatar::RepeatPattern) return buf.size() < 3 ? Incomplete : static_cast<uint8_t>(buf[2]) + 4u;
  return b1 < VideoCommands.size() ? VideoCommands[b1].Length : 0;
}

bool IsVideoCommandByte(uint8_t b1) { return b1 != 0 && (b1 <= Avatar::DeleteChar || b1 == Avatar::RepeatPattern); }

void FormFeed() {
  SendString(Avatar::Command(Avatar::SetAttr, {3}));
  SetBoth(3);
  CrtClrScr();
  Term.InsertMode = false;
}

void Run(const std::string& cmd) {
  const auto* b = reinterpret_cast<Bytes>(cmd.data());
  if (b[0] == Avatar::ClearScreen) {
    FormFeed();
  } else if (b[0] == Avatar::Repeat) {
    RepeatPattern(b + 1, 1, b[2]);
  } else {
    const AvatarCommand& c = VideoCommands[b[1]];
    if (c.EndsInsert) Term.InsertMode = false;
    c.Run(b);
  }
}

}  // namespace

std::string AvatarFilter(uint8_t c) {
  if (Emulation.AvatarSkip > 0) {
    --Emulation.AvatarSkip;
    return {};
  }
  std::string& buf = Emulation.AvatarBuffer;
  if (buf.empty() && !Avatar::StartsCommand(c)) return std::string(1, static_cast<char>(c));
  buf += static_cast<char>(c);
  const size_t need = CompleteLength(buf);
  if (need != Incomplete && buf.size() == need) {
    std::string cmd;
    cmd.swap(buf);
    Run(cmd);
    SendString(cmd);
    return {};
  }
  if (buf.size() == 2 && static_cast<uint8_t>(buf[0]) == Avatar::Lead && !IsVideoCommandByte(static_cast<uint8_t>(buf[1]))) {
    std::string notCommand;
    notCommand.swap(buf);
    return notCommand;
  }
  // A pattern longer than 251 characters cannot be held; the rest of the
  // command (its pattern and count) is swallowed so it never shows as text
  // nor leaves the buffer waiting for ever.
  if (need > 255) {
    Emulation.AvatarSkip = static_cast<uint16_t>(need - buf.size());
    buf.clear();
  }
  return {};
}

}  // namespace doorkit::internal
