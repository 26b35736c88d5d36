#pragma once
// The sysop's chat with the caller: Alt-C on the sysop's keyboard breaks
// into whatever the door is doing, both sides type, and Alt-C again (or the
// sysop's Esc) gives the door its screen back. A door turns it on; without
// that Alt-C stays an ordinary key that reaches the door's input.
//
//   EnableSysopChat(ChatStyle::Split);  // in the door's body
#include <cstdint>

namespace doorkit::internal {

enum class ChatStyle : uint8_t {
  // Both sides write into one scrolling area, each in its own colour.
  Line,
  // The sysop's half of the screen above, the caller's below, each
  // wrapping and scrolling in its half. A caller without ANSI or AVATAR
  // gets the line chat.
  Split,
};

// The colours the two sides' text is shown in (attribute bytes,
// background * 16 + foreground).
constexpr uint8_t DefaultSysopChatColour = 0x0E;   // yellow
constexpr uint8_t DefaultCallerChatColour = 0x0B;  // light cyan

// Puts the chat on the sysop's Alt-C, for the rest of the call. Called from
// the door's body: the kit's start-up sets the sysop's keys afresh.
void EnableSysopChat(ChatStyle style = ChatStyle::Line, uint8_t sysopColour = DefaultSysopChatColour,
                     uint8_t callerColour = DefaultCallerChatColour);
// Takes the chat off Alt-C again, which reaches the door's input once more.
void DisableSysopChat();
bool SysopChatEnabled();

// Runs one chat now, as Alt-C does, and returns when the sysop ends it.
// The caller is told with the language file's texts as it starts and ends;
// the time the chat takes is not charged, and the idle caller's watch rests
// (the sysop is there). A lost carrier ends the call as it does anywhere.
// On an ANSI or AVATAR caller both screens are put back as they were, with
// the cursor and colour; a plain caller's screen cannot be redrawn, so there
// the door goes on below the chat on both screens.
void SysopChat(ChatStyle style);

}  // namespace doorkit::internal
