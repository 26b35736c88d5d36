// EXITINFO.BBS: read once at start-up, written back on every end so the BBS
// carries on with what the door changed.
#include "platform/dos/dos_files.h"
#include "platform/base/run_error.h"
#include "platform/pc/text_device.h"
#include "session/exit_codes.h"
#include "session/session.h"
#include "util/strings.h"
#include "platform/base/reset_registry.h"

namespace doorkit::internal {

SessionRecord Session;
[[maybe_unused]] const bool SessionResets = RegisterReset([] { Session = {}; });

namespace {

std::string OpenFailure(int dosError) {
  if (dosError == 2 || dosError == 3) return "no such file";
  if (dosError == 5) return "access denied (no permission, or another program holds it)";
  return "cannot be opened (error " + std::to_string(dosError) + ")";
}

}  // namespace

void ReadExitInfo() {
  DosFile file;
  if (file.Open(Session.ExitInfoPath, FileMode::ReadOnly | FileMode::DenyWrite) != 0) {
    WriteLn(' ', static_cast<char>(254), " Error opening EXITINFO.BBS! (READ)");
    WriteLn("   ", MapDosPath(Session.ExitInfoPath), ": ", OpenFailure(file.LastError()));
    Halt(DoorExit::HostFilesUnusable);
  }
  // A shorter file leaves the rest of the image as it was.
  if (file.Read(Session.ExitInfo.data(), Session.ExitInfo.size()) < 0) RunError(file.LastError());
  file.Close();
  if (GetWord(ExitImage(), Xi::TimeLeft) == 0) SetWord(ExitImage(), Xi::TimeLeft, 1);
  Session.AnsiMode = (Session.ExitInfo[Xi::Attribute] & 0x08) != 0;
  Session.AvatarMode = (Session.ExitInfo[Xi::Attribute2] & 0x02) != 0;
  Session.ExitInfoLoaded = true;
}

FileOutcome WriteExitInfo() {
  // Nothing to hand back: the end goes on with the code it has (0 for an
  // orderly one, the start-up's own when the record was never read).
  if (!Session.ExitInfoLoaded) Halt(ProgramEnd.ExitCode);
  DosFile file;
  // Opened exclusively first, as the BBS and the other nodes expect of
  // whoever writes the file; then replaced whole, with the bytes beyond the
  // record as the BBS wrote them.
  if (file.Open(Session.ExitInfoPath, FileMode::ReadWrite | FileMode::DenyAll) != 0) {
    const std::string shown = MapDosPath(Session.ExitInfoPath);
    WriteLn("Error while opening: ", shown, " (Write)");
    WriteLn("Please check this out and run again.");
    Write("\a\a\a");
    return {file.LastError(), file.LastCause(), shown};
  }
  SetString(ExitImage(), Xi::TimeStamp, 5, Cut(NowTimeStr(false, false), 5));
  std::string bytes(Session.ExitInfo.begin(), Session.ExitInfo.end());
  const long size = file.Size();
  if (size > static_cast<long>(bytes.size()) && file.Seek(static_cast<long>(bytes.size())) == 0) {
    std::string beyond(static_cast<size_t>(size) - bytes.size(), '\0');
    const long got = file.Read(beyond.data(), beyond.size());
    if (got > 0) bytes.append(beyond, 0, static_cast<size_t>(got));
  }
  const FileOutcome outcome = ReplaceFileWhole(Session.ExitInfoPath, bytes, file.Descriptor());
  file.Close();
  return outcome;
}

}  // namespace doorkit::internal
