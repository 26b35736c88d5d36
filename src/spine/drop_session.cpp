#include "spine/drop_session.h"

#include <algorithm>

#include "platform/dos/dos_files.h"
#include "platform/monitor/monitor_place.h"
#include "platform/base/node_claim.h"
#include "platform/base/reset_registry.h"
#include "platform/base/run_error.h"
#include "platform/pc/text_device.h"
#include "session/command_line.h"
#include "session/host_config.h"
#include "session/session.h"
#include "texts/log.h"
#include "util/strings.h"

namespace doorkit::internal {

DropSessionState DropSession;
[[maybe_unused]] const bool DropSessionResets = RegisterReset([] { DropSession = {}; });

namespace {

constexpr uint16_t RemoteBaudWhenUnknown = 38400;  // a telnet host often writes 0
constexpr const char* StandaloneGuest = "Guest";
constexpr uint16_t StandaloneSecurity = 10;
constexpr uint16_t StandaloneMinutes = 60;

// Beside the node monitor's sockets: the user's own private directory.
std::string StandaloneNodesDir() {
  const MonitorPlace place = FindMonitorPlace(true);
  return place.Dir.empty() ? "" : place.Dir + "/calls";
}
constexpr uint8_t AnsiBit = 0x08;                  // Attribute
constexpr uint8_t AvatarBit = 0x02;                // Attribute2

// The node directory is the one that holds the drop file: several hosts
// start their doors in a directory of their own (the BBS's, or one shared
// by all nodes), so the working directory is no node's. The log of the
// session goes there (or where -LOG says), since there is no CONFIG.RA to
// name one. A -D that names a directory that is not there leaves the
// working directory as the node's, so the refusal still reaches a log.
void UseNodeDirectory(const std::string& dropFileOrDirectory) {
  const std::string dir = DosFullPath(DropFileDirectory(dropFileOrDirectory));
  if (DosFileExists(dir)) Session.WorkDir = AddBackslash(dir);
  Host.LogFile = CommandLine.LogPath.empty() ? Session.WorkDir + "TALV.LOG" : CommandLine.LogPath;
}

// Where to look when -D says nothing: a host that appends the node writes
// its drop files into node<N>/ below the directory it starts the door in.
std::string FindDropFileInStartDir() {
  if (CommandLine.NodeAppended && CommandLine.Node) {
    const std::string& start = Session.StartDir;
    const std::string inNode = FindDropFile(start + (start.ends_with('/') ? "" : "/") + "node" + IntToStr(*CommandLine.Node));
    if (!inNode.empty()) return inNode;
  }
  return FindDropFile(Session.StartDir);
}

}  // namespace

void OpenStandaloneSession() {
  DropFile d;
  d.Kind = DropKind::Door32;  // nothing to write back
  d.Comm = DropComm::Local;   // remote only when a connection is handed over
  d.RealName = CommandLine.Name.empty() ? std::string(StandaloneGuest) : CommandLine.Name;
  d.Security = StandaloneSecurity;
  d.MinutesLeft = StandaloneMinutes;
  d.Graphics = DropGraphics::Ansi;
  d.Node = CommandLine.Node ? *CommandLine.Node : 1;
  if (!CommandLine.Node) {
    // Other callers' doors run beside this one: each takes a node of its own.
    if (const int node = ClaimFreeNode(StandaloneNodesDir()); node > 0) d.Node = static_cast<uint16_t>(node);
  }
  DropSession.File = std::move(d);
  DropSession.Standalone = true;
  Session.HostState = HostDropFile;
  // The door's own directory holds what lasts from call to call.
  Session.WorkDir = Session.ProgramDir.empty() ? AddBackslash(Session.StartDir) : Session.ProgramDir;
  Session.SystemDir = Session.WorkDir;
  Host.LogFile = CommandLine.LogPath.empty() ? Session.WorkDir + "TALV.LOG" : CommandLine.LogPath;
}

void RefuseDropFile(const std::string& text) {
  // Unusable, but another host's session all the same: a terminal that
  // host made carries its caller, not the sysop.
  Session.HostState = HostDropFile;
  WriteLn(' ', static_cast<char>(254), ' ', text);
  WriteLog("Drop file not used: " + text);
  Halt(DropFileUnusable);
}

bool FindDropFileHost() {
  // EXITINFO.BBS in the node directory makes it a Remote Access node, even
  // one whose CONFIG.RA is missing; only -D says otherwise.
  if (CommandLine.DropPath.empty() && DosFileExists(Session.ExitInfoPath)) return false;
  const std::string path = CommandLine.DropPath.empty() ? FindDropFileInStartDir() : FindDropFile(CommandLine.DropPath);
  if (path.empty()) {
    if (!CommandLine.DropPath.empty()) {
      UseNodeDirectory(CommandLine.DropPath);
      RefuseDropFile("No drop file at " + CommandLine.DropPath);
    }
    return false;
  }
  UseNodeDirectory(path);
  DropFileResult read = ReadDropFile(path);
  if (!read.File) RefuseDropFile(read.Error ? read.Error->Text() : path + ": unreadable");
  DropSession.File = std::move(*read.File);
  Session.HostState = HostDropFile;
  // The host's own files are not there to name a system directory: the
  // node directory serves for what the kit looks for in it.
  Session.SystemDir = Session.WorkDir;
  return true;
}

void LoadDropFileSession() {
  const DropFile& d = DropSession.File;
  Image xi = ExitImage();
  // Remote until the line is chosen: a host that says "local" may still
  // hand the caller over on standard input/output.
  const uint32_t baud = std::min<uint32_t>(d.Baud, 65535);
  SetWord(xi, Xi::Baud, static_cast<uint16_t>(baud == 0 ? RemoteBaudWhenUnknown : baud));
  // A drop file can hold any byte: none that acts as a control code reaches
  // the session, whose names land on both screens and in shared files.
  SetString(xi, Xi::UserName, 35, Cut(WithoutControlBytes(d.RealName), 35));
  // DORINFOx.DEF and some DOOR.SYS writers give no alias; the caller is then
  // known by the name, as doors that record or greet the handle expect.
  SetString(xi, Xi::Handle, 35, Cut(WithoutControlBytes(d.Alias.empty() ? d.RealName : d.Alias), 35));
  SetString(xi, Xi::Location, 25, Cut(WithoutControlBytes(d.Location), 25));
  SetWord(xi, Xi::Security, d.Security);
  SetWord(xi, Xi::TimeLeft, CommandLine.TimeLeft.value_or(d.MinutesLeft));
  SetWord(xi, Xi::ScreenLength, d.ScreenLength);
  SetInteger(xi, Xi::UserRecord, static_cast<int16_t>(std::clamp<int32_t>(d.UserRecord - 1, -1, 32767)));
  uint8_t& attribute = Session.ExitInfo[Xi::Attribute];
  uint8_t& attribute2 = Session.ExitInfo[Xi::Attribute2];
  attribute = d.Graphics == DropGraphics::Ascii ? 0 : AnsiBit;
  attribute2 = d.Graphics == DropGraphics::Avatar ? AvatarBit : 0;
  Session.ExitInfo[Xi::Language] = 1;
  Session.ExitInfo[Xi::StatusPage] = 1;
  Session.NodeNumber = static_cast<uint8_t>(CommandLine.Node.value_or(d.Node));
  Session.ComPort = d.ComPort == 0 ? 1 : d.ComPort;
  Session.AnsiMode = (attribute & AnsiBit) != 0;
  Session.AvatarMode = (attribute2 & AvatarBit) != 0;
  Session.ExitInfoLoaded = true;
}

FileOutcome WriteBackDropFile() {
  const DropFile& d = DropSession.File;
  if (d.Kind != DropKind::DoorSys) return {};
  const std::string text =
      DoorSysWithResults(d, GetWord(ExitImage(), Xi::Security), GetWord(ExitImage(), Xi::TimeLeft));
  // Held exclusively while it is replaced whole, as the host holds it while
  // it writes.
  DosFile file;
  if (file.Open(d.Path, FileMode::ReadWrite | FileMode::DenyAll) != 0)
    return {file.LastError(), file.LastCause(), MapDosPath(DosFullPath(d.Path))};
  FileOutcome outcome = ReplaceFileWhole(DosFullPath(d.Path), text, file.Descriptor());
  file.Close();
  return outcome;
}

}  // namespace doorkit::internal
