/*
 * Builds the texts that describe the running door from the shared ThisDoor record, with substitute
 * wording where the name or activity is empty. The usage lines are held apart from that record, so
 * the registered reset leaves them alone.
 */
#include "session/door_info.h"

#include "doorkit/version.h"
#include "platform/base/reset_registry.h"

namespace doorkit::internal {

DoorInfo ThisDoor;
[[maybe_unused]] const bool ThisDoorResets = RegisterReset([] { ThisDoor = {}; });

namespace {
std::string usage;
}  // namespace

void SetDoorUsage(const std::string& lines) { usage = lines; }
const std::string& DoorUsage() { return usage; }

// A name "Quiz" with no version and the summary "Trivia" gives "Quiz - Trivia"; without a name,
// version and summary are not shown.
std::string DoorAboutText() {
  if (ThisDoor.Name.empty()) return "A door created with TALV v3.00";
  std::string text = ThisDoor.Name;
  if (!ThisDoor.Version.empty()) text += (text.empty() ? "" : " ") + ThisDoor.Version;
  if (!ThisDoor.Summary.empty()) text += (text.empty() ? "" : " - ") + ThisDoor.Summary;
  return text;
}

const char* DoorKitVersion() { return KitVersion().Text; }

std::string DoorVersionText() {
  std::string door = ThisDoor.Name.empty() ? "A door" : ThisDoor.Name;
  if (!ThisDoor.Version.empty()) door += " " + ThisDoor.Version;
  return door + "\ndoorkit " + DoorKitVersion() + "\n";
}

std::string DoorActivityText() {
  return ThisDoor.Activity.empty() ? "Using a door created with TALV v3.00" : ThisDoor.Activity;
}

}  // namespace doorkit::internal
