/*
 * Supplies the build and source paths fixed at compile time, and a one-call run that sets up,
 * starts and awaits a door.
 */
#include "support/door_process.h"

std::string BuildDir() { return DOOR_BUILD_DIR; }
std::string SourceDir() { return DOOR_SOURCE_DIR; }
std::string SharedDir() { return std::string(DOOR_SOURCE_DIR) + "/../shared"; }

DoorRun RunDoor(const std::string& cwd, const std::map<std::string, std::string>& env, bool withLine) {
  DoorProcess door(cwd);
  door.Env = env;
  door.WithLine = withLine;
  door.Start();
  return door.Wait();
}
