#pragma once
/// @file
/// The BBS's system log and the node's activity text. Neither ever fails
/// the door.
#include <string>

namespace doorkit {

/// One line in the BBS's log, in its format and with its date; control
/// bytes in message are written as '?'. False when the line could not be
/// written (the door goes on).
bool WriteLog(const std::string& message);
/// What the BBS shows this node doing (RunDoor sets DoorInfo's Activity).
void SetUserActivity(const std::string& text);

}  // namespace doorkit
