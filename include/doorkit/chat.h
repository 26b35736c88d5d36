#pragma once
/// @file
/// The sysop's chat with the caller, on the sysop's Alt-C once the door
/// turns it on (a door that does not keeps Alt-C as an ordinary key that
/// reaches its input).
///
/// The caller is told with the language file's "Sysop breaking in for a
/// chat:" and "Sysop chat mode ended"; Alt-C again or the sysop's Esc ends
/// the chat, and the door's screen comes back as it was on an ANSI or
/// AVATAR caller. The chat's minutes are not charged to the caller.
///
/// @code
///   doorkit::EnableSysopChat(doorkit::ChatStyle::Split);  // in the door's body
/// @endcode
#include <cstdint>

namespace doorkit {

/// How the chat shares the screen.
enum class ChatStyle : uint8_t {
  /// Both sides write into one scrolling area, each in its own colour.
  Line,
  /// The sysop's half of the screen above, the caller's below, each
  /// wrapping and scrolling in its half. A caller without ANSI or AVATAR
  /// gets the line chat.
  Split,
};

/// The colour of the sysop's text unless given (attribute byte): yellow.
constexpr uint8_t DefaultSysopChatColour = 0x0E;
/// The colour of the caller's text unless given: light cyan.
constexpr uint8_t DefaultCallerChatColour = 0x0B;

/// Puts the chat on the sysop's Alt-C, for the rest of the call, each
/// side's text in its colour (attribute bytes, background * 16 +
/// foreground). Called from the door's body: the kit's start-up sets the
/// sysop's keys afresh.
void EnableSysopChat(ChatStyle style = ChatStyle::Line, uint8_t sysopColour = DefaultSysopChatColour,
                     uint8_t callerColour = DefaultCallerChatColour);
/// Takes the chat off Alt-C again, which reaches the door's input once more.
void DisableSysopChat();
/// Whether Alt-C starts a chat now.
bool SysopChatEnabled();

/// Runs one chat now, as Alt-C does, and returns when the sysop ends it.
/// The time the chat takes is not charged, and the idle caller's watch
/// rests. A lost carrier ends the call as it does anywhere. On an ANSI or
/// AVATAR caller both screens are put back as they were, with the cursor
/// and colour; a plain caller's screen cannot be redrawn, so there the door
/// goes on below the chat.
void SysopChat(ChatStyle style);

}  // namespace doorkit
