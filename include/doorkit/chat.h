#pragma once
// The sysop's chat with the caller, on the sysop's Alt-C once the door turns
// it on (a door that does not keeps Alt-C as an ordinary key):
//
//   EnableSysopChat()                  line chat: both sides in one scrolling area
//   EnableSysopChat(ChatStyle::Split)  the sysop's half above, the caller's below
//                                      (line chat for a caller without ANSI or AVATAR)
//   EnableSysopChat(style, sysopColour, callerColour)  each side's colour, an attribute
//                                      byte (0x0E yellow and 0x0B light cyan unless given)
//   DisableSysopChat(), SysopChatEnabled()
//   SysopChat(style)                   one chat now, as Alt-C starts it
//
// The caller is told with the language file's "Sysop breaking in for a
// chat:" and "Sysop chat mode ended"; Alt-C again or the sysop's Esc ends
// the chat, and the door's screen comes back as it was on an ANSI or AVATAR
// caller. The chat's minutes are not charged to the caller. Call
// EnableSysopChat from the door's body.
#include "blocks/sysop_chat.h"
namespace doorkit {
using namespace internal;
}  // namespace doorkit
