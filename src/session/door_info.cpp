/*
 * Builds the door's about and activity texts from ThisDoor, using the kit's wording where the name
 * or the activity is empty.
 */
#include "session/door_info.h"

#include "platform/reset_registry.h"

DoorInfo ThisDoor;
[[maybe_unused]] const bool ThisDoorResets = RegisterReset([] { ThisDoor = {}; });

std::string DoorAboutText() {
  // Without a name, Version and Summary are left out as well.
  if (ThisDoor.Name.empty()) return "A door created with TALV v3.00";
  std::string text = ThisDoor.Name;
  if (!ThisDoor.Version.empty()) text += (text.empty() ? "" : " ") + ThisDoor.Version;
  if (!ThisDoor.Summary.empty()) text += (text.empty() ? "" : " - ") + ThisDoor.Summary;
  return text;
}

std::string DoorActivityText() {
  return ThisDoor.Activity.empty() ? "Using a door created with TALV v3.00" : ThisDoor.Activity;
}
