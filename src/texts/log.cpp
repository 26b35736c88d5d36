// The host's system log, in the host's own line format. Many nodes append
// to it at once, so each line goes out in a single append.
#include "texts/log.h"

#include "platform/dos/dos_files.h"
#include "session/host_config.h"
#include "session/session.h"
#include "texts/dates.h"
#include "util/strings.h"

namespace doorkit::internal {

std::string LogFilePath() {
  if (!Host.LogFile.empty()) return Host.LogFile;
  std::string path = UpperStr(LogPath());
  const size_t node = path.find("*N");
  if (node != std::string::npos) path.replace(node, 2, IntToStr(Session.NodeNumber));
  return Cut(path);
}

std::string LogLine(const std::string& message) {
  const bool shortLog = Host.HostConfig[Cfg::ShortLog] != 0;
  std::string line = "> ";
  if (!shortLog) line += Cut(FormatDate(TodayStr(), 4), 6) + " ";
  line += NowTimeStr(true, false) + " ";
  line += shortLog ? " " : "RA" + PadLeftCh(IntToStr(Session.NodeNumber), 2, '0') + " ";
  return line + message;
}

bool WriteLog(const std::string& message) {
  const std::string line = LogLine(WithoutControlBytes(message)) + "\r\n";
  DosFile file;
  // A log that cannot be opened or written loses the line; the door goes on.
  if (file.OpenAppend(LogFilePath()) != 0) return false;
  const bool written = file.Write(line.data(), line.size()) == 0;
  file.Close();
  return written;
}

}  // namespace doorkit::internal
