// Opening the door session: the host's files, the caller's record, the
// serial port and the output device, in the order the parts depend on.
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "input/keys.h"
#include "platform/dos_files.h"
#include "platform/monitor_server.h"
#include "platform/text_device.h"
#include "platform/screen.h"
#include "serial/fossil.h"
#include "session/dor_info.h"
#include "session/door_info.h"
#include "session/host_config.h"
#include "session/host_detect.h"
#include "session/startup/drop_session.h"
#include "session/startup/line_charset.h"
#include "session/startup/lifecycle.h"
#include "session/startup/line_choice.h"
#include "session/activity.h"
#include "session/session.h"
#include "supervise/inactivity.h"
#include "supervise/status_line.h"
#include "supervise/sysop_commands.h"
#include "supervise/time_account.h"
#include "term/terminal.h"
#include "texts/language.h"
#include "texts/log.h"
#include "util/strings.h"

namespace {

// The write-back comes only at the end of the call; a file it cannot
// write is told now, while the sysop is still there to see it. The file is
// not opened: a sharing lock another node holds for a moment is no fault
// of the set-up, and the write-back still reports it if it lasts.
void CheckExitInfoWritable() {
  const std::string path = MapDosPath(Session.ExitInfoPath);
  if (access(path.c_str(), W_OK) == 0) return;
  const std::string text = "EXITINFO.BBS cannot be written: " + path + " (" + std::strerror(errno) +
                           "); the call's results will not reach the BBS";
  WriteLn(' ', static_cast<char>(254), ' ', text);
  WriteLog(text);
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
  // of another package stands in only where there is no CONFIG.RA.
  const bool raFound = FindHostFile("Config.RA", "RA");
  if (raFound || !FindDropFileHost()) {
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
  InstallDoorDevice();
  CheckTime();
  RedrawStatusPage();
  Timing.OnTimeWarning = TimeWarning;
  Keys.OnInactivity = InactivityWarning;
  // The activity file is Remote Access's; another host owns no such file.
  if (Session.HostState == HostRemoteAccess) SetUserActivity(DoorActivityText());
  Session.AnsiMode = (Session.ExitInfo[Xi::Attribute] & 0x08) != 0;
  Session.AvatarMode = (Session.ExitInfo[Xi::Attribute2] & 0x02) != 0;
  // Once the terminal type is known, before the first byte of the door.
  ChooseLineCharset();
  DoorClrScr();
  // The node is known now. Without a socket the door runs on as before; the
  // reason goes to the sysop's log, never to the caller.
  MonitorStartAtFirstWait(Session.NodeNumber, [](const std::string& problem) { WriteLog("No node monitor: " + problem); });
}
