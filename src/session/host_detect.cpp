// Finding the host: Remote Access is there when its CONFIG.RA is in the
// current directory or in the directory its RA variable names.
#include <cstdio>

#include "platform/dos/dos_files.h"
#include "platform/base/run_error.h"
#include "platform/pc/text_device.h"
#include "session/command_line.h"
#include "session/exit_codes.h"
#include "session/host_config.h"
#include "session/host_detect.h"
#include "session/session.h"
#include "util/strings.h"

namespace doorkit::internal {

bool FindHostFile(const std::string& fileName, const std::string& envName) {
  if (DosFileExists(fileName)) return true;
  return DosFileExists(AddBackslash(DosGetEnv(envName)) + fileName);
}

namespace {

std::string HexWord(uint16_t word) {
  char text[8];
  std::snprintf(text, sizeof text, "%04Xh", word);
  return text;
}

}  // namespace

std::string HostSearchReport() {
  const std::string ra = DosGetEnv("RA");
  std::string report = "No BBS system detected: no CONFIG.RA in " + DosGetCwd() + " nor " +
                       (ra.empty() ? std::string("in $RA, which is not set") : "in $RA, " + MapDosPath(AddBackslash(ra)));
  // The drop files are looked for only where no EXITINFO.BBS makes the
  // directory a Remote Access node.
  if (CommandLine.DropPath.empty() && DosFileExists(Session.ExitInfoPath))
    return report + "; no drop file looked for: " + MapDosPath(Session.ExitInfoPath) + " makes this a Remote Access node";
  return report + "; no drop file (DOOR32.SYS, DOOR.SYS, DORINFOx.DEF) in " +
         (CommandLine.DropPath.empty() ? Session.StartDir : CommandLine.DropPath);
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
    if (Host.HostConfigRead)
      WriteLn("   CONFIG.RA is version ", HexWord(GetWord(HostImage(), Cfg::Version)), "; ",
              HexWord(Cfg::MinimumVersion), " or later is needed");
    // A CONFIG.RA that is there but cannot serve is not the same as none.
    Halt(Host.HostConfigRead || FindHostFile("Config.RA", "RA") ? DoorExit::HostFilesUnusable : DoorExit::NoHost);
  }
}

}  // namespace doorkit::internal
