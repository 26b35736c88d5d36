// Placeholders until the session files are written.
#include "session/dor_info.h"
#include "session/host_config.h"
#include "session/lifecycle.h"
#include "session/log.h"
#include "session/session.h"

SessionRecord Session;
HostFiles Host;
std::string ShellStartText;
std::string ShellEndText;
void ReadExitInfo() {}
void WriteExitInfo() {}
// Nothing is cached: the path is read from the LogFileName field of the host's image, the same
// field of up to 60 characters that SetLogPath writes, so the two must keep the same field and
// length.
std::string LogPath() { return GetString(HostImage(), Cfg::LogFileName, 60); }
void SetLogPath(const std::string& p) { SetString(HostImage(), Cfg::LogFileName, 60, p); }
std::string SemaphoreDir() { return ""; }
uint8_t StatusColours() { return 7; }
uint8_t HighlightColours() { return 7; }
void LocateHostConfig() {}
void ReadHostConfig() {}
void ApplyLimits(uint16_t) {}
void DoorUnitInit() {}
void DoorStartup() {}
void DoorExitProc() {}
void DetectHost() {}
// Reports every file as not found, whatever the arguments, so a caller takes its path for a
// missing file.
bool FindHostFile(const std::string&, const std::string&) { return false; }
void ReadDorInfo() {}
void UpdateUserOn() {}
void WriteLog(const std::string&) {}
void SetUserActivity(const std::string&) {}
void ClearUserActivity() {}
std::string LogLine(const std::string& m) { return m; }
std::string LogFilePath() { return ""; }
