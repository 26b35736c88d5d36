// CONFIG.RA and MODEM.RA: the host's own settings, read into byte images.
#include "session/host_config.h"

#include "platform/dos/dos_files.h"
#include "platform/base/run_error.h"
#include "platform/pc/text_device.h"
#include "session/session.h"
#include "util/strings.h"
#include "platform/base/reset_registry.h"

namespace doorkit::internal {

HostFiles Host;
[[maybe_unused]] const bool HostResets = RegisterReset([] { Host = {}; });

namespace {

constexpr size_t PathLength = 60;

// Opens the host file in the start directory, else in the system
// directory, for reading with writing denied to others.
bool OpenHostFile(DosFile& file, const std::string& workName, const std::string& systemName) {
  constexpr uint8_t mode = FileMode::ReadOnly | FileMode::DenyWrite;
  // The work directory's copy wins; the system directory is tried only when that first open fails.
  return file.Open(Session.WorkDir + workName, mode) == 0 || file.Open(Session.SystemDir + systemName, mode) == 0;
}

void ReadImage(DosFile& file, Image image) {
  // A file shorter than the image is accepted and leaves the bytes past its end as they were; only
  // a failed read ends the program.
  if (file.Read(image.data(), image.size()) < 0) RunError(file.LastError());
  file.Close();
}

}  // namespace

std::string LogPath() { return GetString(HostImage(), Cfg::LogFileName, PathLength); }
void SetLogPath(const std::string& path) { SetString(HostImage(), Cfg::LogFileName, PathLength, path); }

std::string SemaphoreDir() {
  const std::string dir = AddBackslash(GetString(HostImage(), Cfg::SemaphorePath, PathLength));
  return dir.empty() ? Session.SystemDir : dir;
}

uint8_t StatusColours() {
  // With foreground 0 and background 7, the values DoorStartup begins with, this gives 0 + 16 * 7
  // = 112.
  return static_cast<uint8_t>(Host.HostConfig[Cfg::StatusFg] + 16 * Host.HostConfig[Cfg::StatusBg]);
}

uint8_t HighlightColours() {
  return static_cast<uint8_t>(Host.HostConfig[Cfg::HighlightFg] + 16 * Host.HostConfig[Cfg::HighlightBg]);
}

void LocateHostConfig() {
  Session.SystemDir = DosGetEnv("RA");
  if (!Session.SystemDir.empty()) Session.SystemDir = AddBackslash(Session.SystemDir);
  ReadHostConfig();
}

void ReadHostConfig() {
  DosFile file;
  if (OpenHostFile(file, "Config.Ra", "Config.RA")) {
    ReadImage(file, HostImage());
    Host.HostConfigRead = true;
  } else {
    WriteLn(static_cast<char>(254), " Error opening CONFIG.RA!");
  }
  // The directory from the RA variable serves only to find CONFIG.RA; from here on SystemDir is
  // the path held in the image, and MODEM.RA is looked for there.
  Session.SystemDir = AddBackslash(GetString(HostImage(), Cfg::SysPath, PathLength));
  // With MultiLine set, the path DoorStartup built from WorkDir stays.
  if (Host.HostConfig[Cfg::MultiLine] == 0) Session.ExitInfoPath = DosFullPath(Session.SystemDir + "EXITINFO.BBS");
  // A failed open ends here too: the image DoorStartup zeroed holds version 0, below 512, and
  // HostNone makes DetectHost halt.
  if (GetWord(HostImage(), Cfg::Version) < Cfg::MinimumVersion) {
    Session.HostState = HostNone;
    return;
  }
  if (!OpenHostFile(file, "Modem.Ra", "Modem.RA")) {
    WriteLn(static_cast<char>(254), " Error opening MODEM.RA");
    // Without MODEM.RA the session still goes on: HostState is kept and ModemConfigRead is not
    // set.
    return;
  }
  ReadImage(file, ModemImage());
  Host.ModemConfigRead = true;
}

}  // namespace doorkit::internal
