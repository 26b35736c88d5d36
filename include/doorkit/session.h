#pragma once
/// @file
/// Who the caller is, their terminal, the time left and the door's
/// directories. Read while RunDoor runs the door's body; outside it the
/// values are the kit's start-up ones.
#include <filesystem>
#include <string>

namespace doorkit {

/// The caller's real name, as the BBS knows them (code page 437 bytes).
std::string CallerName();
/// The name the caller goes by on this BBS; empty when they have none.
std::string CallerHandle();
/// The node the door runs on (1-255).
int NodeNumber();
/// Minutes left of this call; the kit ends the call when none are left.
int MinutesLeft();
/// Gives the caller minutes, or takes them with a negative count; the
/// status rows show the new time at once.
void AdjustTime(int minutes);
/// Waits ms milliseconds (0-65535) while the line, the time and the
/// sysop's keys stay served; a lost carrier ends the call (CallEnded).
void Delay(int ms);

/// The terminal language the caller's screen speaks.
enum class Terminal {
  Plain,   ///< text only, no cursor commands
  Ansi,    ///< ANSI escape sequences
  Avatar,  ///< AVATAR codes
};
/// The caller's terminal language.
Terminal CallerTerminal();
/// Whether the caller's line carries UTF-8 (the door still writes code page
/// 437; the kit translates).
bool CallerUsesUtf8();
/// The rows the door may write on: 23 while the sysop's status rows are on
/// show at the bottom, 25 when the door has hidden them (status.h).
int ScreenRows();
/// The columns: 80.
int ScreenColumns();
/// The sysop is the caller, at the local keyboard; nothing goes to a line.
bool IsLocal();

/// Directories, as Linux paths ending in '/', each as a text (DoorDir) and
/// as a std::filesystem::path (DoorDirectory); a door that never names a
/// std::filesystem::path carries none of its code.
///
/// The door's own: where its program lies (a symlink to the program counts
/// as lying where it is). A program started as it lies in an installation,
/// PREFIX/bin/NAME with PREFIX/share/NAME/ beside it, has that share
/// directory as its own (its installed sample files); a sysop's door
/// directory holds a link to the installed program instead.
std::string DoorDir();
/// DoorDir() as a path.
inline std::filesystem::path DoorDirectory() { return DoorDir(); }
/// The node's: where the BBS left this call's files, the directory the
/// door was started in under Remote Access. Not shared with other nodes.
std::string NodeDir();
/// NodeDir() as a path.
inline std::filesystem::path NodeDirectory() { return NodeDir(); }
/// Shared by every node: the directory the sysop named with -DATA, else the
/// door's own. Files every caller sees (a wall, a high-score list) go here.
std::string DataDir();
/// DataDir() as a path.
inline std::filesystem::path DataDirectory() { return DataDir(); }
/// The directory of the program at argv0, as DoorDir gives it once RunDoor
/// runs; for an option a door handles in main before RunDoor.
std::string DoorDirOf(const char* argv0);

}  // namespace doorkit
