#include "blocks/sysop_chat.h"

#include <string>

#include "blocks/chat_pane.h"
#include "blocks/colour_attr.h"
#include "blocks/literal_write_scope.h"
#include "blocks/saved_cells.h"
#include "input/keys.h"
#include "platform/base/reset_registry.h"
#include "platform/pc/screen.h"
#include "platform/pc/text_device.h"
#include "session/session.h"
#include "supervise/time_account.h"
#include "term/screen_save.h"
#include "term/terminal.h"
#include "texts/language.h"
#include "util/strings.h"

namespace doorkit::internal {

namespace {

constexpr uint8_t AltC = 46;
constexpr char Esc = 27, Backspace = 8, Delete = 127, Enter = 13;
constexpr uint8_t DividerColour = 0x07;
constexpr char DividerChar = static_cast<char>(196);  // code page 437's horizontal line

struct ChatColours {
  uint8_t Sysop = DefaultSysopChatColour;
  uint8_t Caller = DefaultCallerChatColour;
};
ChatColours Colours;
[[maybe_unused]] const bool ChatColoursReset = RegisterReset([] { Colours = {}; });

void ChatKey(uint8_t style) { SysopChat(static_cast<ChatStyle>(style)); }

// While the sysop chats the caller's time stands still, as it does while
// the sysop runs a program, and no idle warning breaks into the talk; both
// come back as they were, also when the call ends during the chat.
class ChatInterlude {
 public:
  ChatInterlude() : frozen_(Timing.TimeFrozen), watched_(Keys.WatchInactivity) {
    Timing.TimeFrozen = true;
    Keys.WatchInactivity = false;
  }
  ~ChatInterlude() {
    Timing.TimeFrozen = frozen_;
    Keys.WatchInactivity = watched_;
    // The chat's keys were the caller's own: the idle count starts afresh.
    Keys.IdleTicks = 0;
    Keys.IdleMark = 0;
  }
  ChatInterlude(const ChatInterlude&) = delete;
  ChatInterlude& operator=(const ChatInterlude&) = delete;

 private:
  bool frozen_, watched_;
};

// What the door's screen was, to be given back on both screens.
class DoorScreen {
 public:
  DoorScreen() : attr_(DoorAttr()), x_(CrtWhereX()), y_(CrtWhereY()) {
    SaveScreen(saved_, 1, Crt.WinTop, ScreenCols, static_cast<uint8_t>(CrtWindowHeight()));
  }
  void PutBack() {
    SendSavedCells(saved_);
    SetDoorAttr(attr_);
    DoorGotoXY(static_cast<uint8_t>(x_), static_cast<uint8_t>(y_));
    // The block puts the sysop's screen back cell for cell; the caller's
    // terminal keeps the colour it was just sent.
    const uint8_t remote = Term.RemoteAttr;
    RestoreScreen(saved_);
    Term.RemoteAttr = remote;
    Crt.LocalAttr = attr_;
  }

 private:
  uint8_t attr_;
  int x_, y_;
  ScreenBlock saved_;
};

void ClearForChat() {
  // The split chat's halves need the whole window blank, whatever the
  // door's own clears do.
  const bool clearAlways = Term.ClearAlways;
  Term.ClearAlways = true;
  DoorClrScr();
  Term.ClearAlways = clearAlways;
}

// The sysop's half from row 2 to above the middle, a line across, the
// caller's half below it to the window's bottom.
struct SplitRows {
  uint8_t SysopTop, SysopBottom, Divider, CallerTop, CallerBottom;
};
SplitRows SplitLayout() {
  const auto height = static_cast<uint8_t>(CrtWindowHeight());
  const auto divider = static_cast<uint8_t>(height / 2 + 1);
  return {2, static_cast<uint8_t>(divider - 1), divider, static_cast<uint8_t>(divider + 1), height};
}

// The keys of both sides until the sysop ends the chat.
void Converse(ChatPane& sysop, ChatPane& caller) {
  LiteralWriteScope literal;  // what is typed shows as typed
  const ChatPane* last = nullptr;
  for (;;) {
    const char c = GetKey();
    const bool local = Keys.LastKeyLocal;
    if (c == '\0') {
      const auto scan = static_cast<uint8_t>(GetKey());
      if (local && scan == AltC) return;
      continue;  // the other keys without a character have no place here
    }
    if (local && c == Esc) return;
    ChatPane& pane = local ? sysop : caller;
    if (&pane != last) pane.Resume();
    last = &pane;
    if (c == Enter) {
      pane.NewLine();
    } else if (c == Backspace || c == Delete) {
      pane.Rubout();
    } else if (static_cast<uint8_t>(c) >= 32) {
      pane.Type(c, local ? Colours.Sysop : Colours.Caller);
    }
  }
}

}  // namespace

}  // namespace doorkit::internal

namespace doorkit {
using namespace internal;

void EnableSysopChat(ChatStyle style, uint8_t sysopColour, uint8_t callerColour) {
  Colours = {sysopColour, callerColour};
  Keys.SysopKeys[AltC] = {ChatKey, static_cast<uint8_t>(style)};
}

void DisableSysopChat() { Keys.SysopKeys[AltC] = {}; }

bool SysopChatEnabled() { return Keys.SysopKeys[AltC].Run == ChatKey; }

void SysopChat(ChatStyle style) {
  const bool screenCommands = Session.AnsiMode || Session.AvatarMode;
  const bool split = style == ChatStyle::Split && screenCommands;
  const ChatInterlude interlude;
  DoorScreen door;
  if (split) {
    ClearForChat();
    Write(LangText(LangId::ChatStart));
    const SplitRows rows = SplitLayout();
    DoorGotoXY(1, rows.Divider);
    SetDoorAttr(DividerColour);
    Write(CharStr(DividerChar, ChatPane::Width));
    ChatPane sysop(rows.SysopTop, rows.SysopBottom);
    ChatPane caller(rows.CallerTop, rows.CallerBottom);
    Converse(sysop, caller);
    DoorGotoXY(1, rows.CallerBottom);
    DoorClrEol();
  } else {
    if (screenCommands) {
      DoorClrScr();
    } else {
      WriteLn();
    }
    WriteLn(LangText(LangId::ChatStart));
    ChatPane both;
    Converse(both, both);
    WriteLn();
  }
  Write(LangText(LangId::ChatEnd));
  if (screenCommands) {
    door.PutBack();
  } else {
    WriteLn();
  }
}

}  // namespace doorkit

