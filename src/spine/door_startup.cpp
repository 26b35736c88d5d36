// Opening the door session: the host's files, the caller's record, the
// serial port and the output device, in the order the parts depend on.
#include <cstring>
#include <string>
#include <vector>

#include "input/keys.h"
#include "platform/console/console.h"
#include "platform/line/terminal_owner.h"
#include "platform/dos/dos_files.h"
#include "platform/dos/write_access.h"
#include "platform/monitor/monitor_server.h"
#include "platform/pc/text_device.h"
#include "platform/pc/screen.h"
#include "platform/line/standard_error.h"
#include "serial/fossil.h"
#include "session/dor_info.h"
#include "session/door_info.h"
#include "session/host_config.h"
#include "session/host_detect.h"
#include "spine/drop_session.h"
#include "spine/line_charset.h"
#include "spine/lifecycle.h"
#include "spine/line_choice.h"
#include "session/activity.h"
#include "session/command_line.h"
#include "session/session.h"
#include "supervise/status_line.h"
#include "supervise/sysop_commands.h"
#include "supervise/time_account.h"
#include "term/terminal.h"
#include "texts/language.h"
#include "texts/language_load.h"
#include "texts/log.h"
#include "util/strings.h"

namespace doorkit::internal {

namespace {

// The write-back comes only at the end of the call; a file it cannot
// write is told now, while the sysop is still there to see it. The file is
// not opened: a sharing lock another node holds for a moment is no fault
// of the set-up, and the write-back still reports it if it lasts.
void CheckExitInfoWritable() {
  const std::string path = MapDosPath(Session.ExitInfoPath);
  const int cause = WriteRefusal(path);
  if (cause == 0) return;
  const std::string text = "EXITINFO.BBS cannot be written: " + path + " (" + std::strerror(cause) +
                           "); the call's results will not reach the BBS";
  WriteLn(' ', static_cast<char>(254), ' ', text);
  WriteLog(text);
}

// Standard error is where a sysop without a console reads the door; a
// console drawn on that same terminal would only be written over.
bool StandardErrorIsSysops() { return ConsoleIsHeadless() || !StandardErrorOnOutputTerminal(); }

// A log or activity file that cannot be written loses every line of it
// without a word, each one again, so it is said once, now. The log itself
// may be what is lost, so the local screen and standard error say it too.
void CheckNodeWritable() {
  const std::string log = MapDosPath(DosFullPath(LogFilePath()));
  const int logCause = FileWriteRefusal(log);
  const bool hasActivity = Session.HostState == HostRemoteAccess && Host.HostConfig[Cfg::MultiLine] != 0;
  const std::string activityDir = hasActivity ? MapDosPath(DosFullPath(SemaphoreDir())) : "";
  const int activityCause = hasActivity ? DirectoryWriteRefusal(activityDir) : 0;
  std::vector<std::string> texts;
  if (logCause != 0 && logCause == activityCause && log.substr(0, log.find_last_of('/') + 1) == activityDir) {
    texts.push_back("Nothing can be written in " + activityDir + " (" + std::strerror(logCause) +
                    "): this call leaves no log and no activity file");
  } else {
    if (logCause != 0)
      texts.push_back("The log cannot be written: " + log + " (" + std::strerror(logCause) + "); this call leaves no log lines");
    if (activityCause != 0)
      texts.push_back("No activity file can be made in " + activityDir + " (" + std::strerror(activityCause) +
                      "); the BBS will not show what this node does");
  }
  for (const std::string& text : texts) {
    WriteLn(' ', static_cast<char>(254), ' ', text);
    if (logCause == 0) WriteLog(text);
    if (StandardErrorIsSysops()) WriteStandardError(text + "\n");
  }
}

}  // namespace

void DoorStartup() {
  Host.HostConfigRead = false;
  Session.ExitInfoLoaded = false;
  Session.DorInfoRead = false;
  Session.ExitInfoPath = DosFullPath(Session.WorkDir + "EXITINFO.BBS");
  Session.ExitInfo.fill(0);
  Host.HostConfig.fill(0);
  Host.ModemConfig.fill(0);
  Host.LogFile.clear();
  // Stands until CONFIG.RA gives the host's own log path and colours.
  SetLogPath(Cut(Session.ProgramDir + "TALV.LOG", 60));
  Host.HostConfig[Cfg::StatusBg] = 7;
  Host.HostConfig[Cfg::HighlightFg] = 7;
  Session.AnsiMode = true;
  for (const std::string& problem : DriveRootProblems()) WriteLn(' ', static_cast<char>(254), ' ', problem);
  // Remote Access's own files come first wherever they are; a drop file
  // of another package stands in only where there is no CONFIG.RA. A door
  // with no BBS behind it looks for neither: nothing of an earlier call
  // may carry into this one.
  if (CommandLine.Standalone) {
    OpenStandaloneSession();
  } else if (const bool raFound = FindHostFile("Config.RA", "RA"); raFound || !FindDropFileHost()) {
    if (!raFound) WriteLog(HostSearchReport());
    DetectHost();
  }
  SettleConsoleOwner();
  // Local output always goes through the screen device: Linux is the
  // multitasker, so there is no direct video to switch on.
  if (Session.DoorActive) return;
  Session.DoorActive = true;
  Crt.LocalAttr = 7;
  Term.RemoteAttr = 7;
  CrtClrScr();
  if (Session.HostState == HostRemoteAccess) {
    ReadExitInfo();
    ReadDorInfo();
    LoadLanguage();
    CheckExitInfoWritable();
  } else {
    // No language files come with a drop file: the built-in texts serve.
    LoadDropFileSession();
  }
  ChooseCallerLine();
  ShellStartText = "\r\n" + LangText(LangId::ShellStart) + "\r\n";
  ShellEndText = "\r\n" + LangText(LangId::ShellEnd) + "\r\n";
  Session.LocalMode = GetWord(ExitImage(), Xi::Baud) == 0;
  StartFossil();
  // Before the output device: the caller is not told.
  CheckNodeWritable();
  InstallDoorDevice();
  CheckTime();
  RedrawStatusPage();
  Timing.TimeWarningsOn = true;
  Keys.WatchInactivity = true;
  // The activity file is Remote Access's; another host owns no such file.
  if (Session.HostState == HostRemoteAccess) SetUserActivity(DoorActivityText());
  Session.AnsiMode = (Session.ExitInfo[Xi::Attribute] & 0x08) != 0;
  Session.AvatarMode = (Session.ExitInfo[Xi::Attribute2] & 0x02) != 0;
  // Once the terminal type is known, before the first byte of the door.
  ChooseLineCharset();
  DoorClrScr();
  // The node is known now. Without a socket the door runs on as before; the
  // reason goes to the sysop's log, never to the caller.
  MonitorStartAtFirstWait(Session.NodeNumber);
}

}  // namespace doorkit::internal
