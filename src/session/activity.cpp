// The node's activity file: the text the BBS shows other nodes for this
// one while the door runs.
#include "platform/dos/dos_files.h"
#include "session/host_config.h"
#include "session/activity.h"
#include "session/session.h"
#include "util/strings.h"

namespace doorkit::internal {

namespace {
std::string ActivityPath() { return SemaphoreDir() + "UserDoes." + IntToStr(Session.NodeNumber); }
}  // namespace

void SetUserActivity(const std::string& text) {
  const std::string line = Cut(text, 70) + "\r\n";
  if (Host.HostConfig[Cfg::MultiLine] == 0) return;
  DosFile file;
  // The semaphore directory is shared with the BBS and every node: a
  // symlink someone left under the name is never written through.
  if (file.CreateOwn(ActivityPath()) != 0) return;
  file.Write(line.data(), line.size());
  file.Close();
}

void ClearUserActivity() {
  // Only the file the door made goes; a symlink under its name is left
  // for the sysop to find.
  if (!DosIsLink(ActivityPath())) DosDeleteFile(ActivityPath());
}

}  // namespace doorkit::internal
