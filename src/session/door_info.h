#pragma once
// Who the running door is: its name and version for the sysop's "about"
// status page, and the text the BBS shows for the node while it runs.
#include <string>

#include "doorkit/door.h"

namespace doorkit::internal {

// The door's own description, a public type (doorkit/door.h).
using ::doorkit::DoorInfo;
// Set by RunDoor before the door starts.
extern DoorInfo ThisDoor;

// "Name Version - Summary", the first line of the about page; a door
// that gives no name is named after the kit.
std::string DoorAboutText();
// What the node's activity file says while the door runs.
std::string DoorActivityText();
// Lines a door adds to the kit's --help for options it handles itself
// before RunDoor, each "  --option   meaning\n"; set before RunDoor.
void SetDoorUsage(const std::string& lines);
const std::string& DoorUsage();
// The kit's own version, as its installed package gives it.
const char* DoorKitVersion();
// "Name Version" of the door, then the kit's version, for --version.
std::string DoorVersionText();

}  // namespace doorkit::internal
