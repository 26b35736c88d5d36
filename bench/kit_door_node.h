#pragma once
// The door on the installed kit, as a BBS that writes DOOR32.SYS starts it:
// kit-door/kitdoor in the bench build (a door author's door, built with
// find_package(DoorKit) on the kit's static form, which shows one display
// file with the hot keys Q and q and ends), on a node whose DOOR32.SYS
// names the caller's socket on descriptor 3. Such a socket is a telnet line
// unless -RAW says otherwise. Where kitdoor is not built, the quiz door
// takes its place on the same node, started the same way, and the figures
// say so.
#include <string>

#include "process_launch.h"
#include "support/drop_node.h"

enum class Telnet { Raw, On };
const char* TelnetName(Telnet telnet);

// Where the bench build puts the door on the installed kit.
std::string KitDoorPath();
bool KitDoorBuilt();

class KitDoorNode {
 public:
  // screenBytes 0: a one-line screen.
  explicit KitDoorNode(size_t screenBytes = 0, size_t screenLines = 1);

  const std::string& Dir() const { return node_.Dir(); }
  std::string ScreenPath() const { return Dir() + "/QUIZ.ANS"; }
  // True when the door is the one on the installed kit, false for the quiz
  // door in its place.
  bool IsKitDoor() const { return kit_; }
  // "kit door", or "quiz door (kitdoor not built)", for the figures' names.
  std::string DoorName() const;

  // The door on loopback TCP, as the host starts it.
  Launch Door(Telnet telnet) const;
  // cat of the screen into the same kind of connection.
  Launch Cat() const;
  // Reads until the door has shown the whole screen: to the end of the line
  // for the kit door, which ends after its display; to the first answer
  // field for the quiz door. The moment of the last byte read is the end
  // of the display.
  bool ReadDisplay(LaunchedProcess& door, int timeoutMs = 120000) const;
  // What the door's log says of the caller's line (the last such line),
  // for a look at whether the door saw telnet or raw.
  std::string LoggedLine() const;

 private:
  DropNode node_;
  bool kit_;
  size_t screenBytes_;
};
