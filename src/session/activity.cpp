// The node's activity file: the text the BBS shows other nodes for this
// one while the door runs.
#include "platform/dos_files.h"
#include "session/host_config.h"
#include "session/activity.h"
#include "session/session.h"
#include "util/strings.h"

namespace {
std::string ActivityPath() { return SemaphoreDir() + "UserDoes." + IntToStr(Session.NodeNumber); }
}  // namespace

void SetUserActivity(const std::string& text) {
  const std::string line = Cut(text, 70) + "\r\n";
  if (Host.HostConfig[Cfg::MultiLine] == 0) return;
  DosFile file;
  if (file.Create(ActivityPath()) != 0) return;
  file.Write(line.data(), line.size());
  file.Close();
}

void ClearUserActivity() { DosDeleteFile(ActivityPath()); }
