#pragma once
// The sysop's chat with the caller: Alt-C on the sysop's keyboard breaks
// into whatever the door is doing, both sides type, and Alt-C again (or the
// sysop's Esc) gives the door its screen back. A door turns it on; without
// that Alt-C stays an ordinary key that reaches the door's input.
//
//   EnableSysopChat(ChatStyle::Split);  // in the door's body
#include "doorkit/chat.h"

namespace doorkit::internal {

using doorkit::ChatStyle;
using doorkit::DefaultCallerChatColour;
using doorkit::DefaultSysopChatColour;
using doorkit::DisableSysopChat;
using doorkit::EnableSysopChat;
using doorkit::SysopChat;
using doorkit::SysopChatEnabled;

}  // namespace doorkit::internal
