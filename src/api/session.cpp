// The caller, the terminal and the directories, read from the session
// record the kit keeps.
#include "doorkit/session.h"

#include <algorithm>

#include "platform/dos/dos_files.h"
#include "platform/dos/process.h"
#include "platform/pc/screen.h"
#include "serial/fossil.h"
#include "session/caller.h"
#include "session/command_line.h"
#include "session/session.h"
#include "supervise/time_account.h"

namespace doorkit {

namespace {
// A directory the kit keeps as a DOS text, as the Linux path it names,
// ending in '/' so that a name can be put after it either way.
std::string LinuxDirectory(const std::string& dosDir) {
  std::string dir = internal::MapDosPath(internal::DosFullPath(dosDir));
  if (dir.empty() || dir.back() != '/') dir += '/';
  return dir;
}
}  // namespace

std::string CallerName() { return internal::CallerName(); }
std::string CallerHandle() { return internal::CallerHandle(); }
int NodeNumber() { return internal::Session.NodeNumber; }
int MinutesLeft() { return internal::MinutesLeft(); }

void AdjustTime(int minutes) { internal::AdjustTime(static_cast<int16_t>(std::clamp(minutes, -32768, 32767))); }

void Delay(int ms) { internal::DoorDelay(static_cast<uint16_t>(std::clamp(ms, 0, 65535))); }

Terminal CallerTerminal() {
  if (internal::Session.AvatarMode) return Terminal::Avatar;
  return internal::Session.AnsiMode ? Terminal::Ansi : Terminal::Plain;
}

bool CallerUsesUtf8() { return internal::LineSpeaksUtf8(); }

int ScreenRows() {
  return internal::StatusPage() == internal::NoStatusPage ? internal::ScreenRows : internal::ScreenRows - 2;
}

int ScreenColumns() { return internal::ScreenCols; }

bool IsLocal() { return internal::Session.LocalMode; }

// A Linux path already, ending in a separator.
std::string DoorDir() { return internal::Session.ProgramDir; }

std::string NodeDir() { return LinuxDirectory(internal::Session.WorkDir); }

std::string DataDir() {
  if (internal::CommandLine.DataPath.empty()) return DoorDir();
  return LinuxDirectory(internal::CommandLine.DataPath);
}

std::string DoorDirOf(const char* argv0) { return internal::OwnDirectoryOf(internal::ProgramPathFrom(argv0)); }

}  // namespace doorkit
