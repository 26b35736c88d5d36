// Finding the host: Remote Access is there when its CONFIG.RA is in the
// current directory or in the directory its RA variable names.
#include "platform/dos_files.h"
#include "platform/run_error.h"
#include "platform/text_device.h"
#include "session/host_config.h"
#include "session/host_detect.h"
#include "session/session.h"
#include "util/strings.h"

bool FindHostFile(const std::string& fileName, const std::string& envName) {
  if (DosFileExists(fileName)) return true;
  return DosFileExists(AddBackslash(DosGetEnv(envName)) + fileName);
}

void DetectHost() {
  Session.HostState = HostNone;
  if (FindHostFile("Config.RA", "RA")) {
    Session.HostState = HostRemoteAccess;
    LocateHostConfig();
  }
  if (Session.HostState == HostNone) {
    WriteLn(' ', static_cast<char>(254), ' ',
            Host.HostConfigRead ? "Incompatible Remote Access version" : "No BBS system detected, halting !");
    Halt(0);
  }
}
