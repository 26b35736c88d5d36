// DORINFO1.DEF gives the COM port the BBS uses.
#include "session/dor_info.h"

#include "platform/dos/dos_files.h"
#include "session/host_config.h"
#include "session/session.h"
#include "session/user_on.h"

namespace doorkit::internal {

void ReadDorInfo() {
  const std::string dir = Host.HostConfig[Cfg::MultiLine] ? Session.WorkDir : Session.SystemDir;
  DosTextFile file;
  if (file.OpenRead(dir + "DorInfo1.Def") == 0) {
    std::string portLine;
    for (int i = 0; i < 4; ++i) portLine = file.ReadLine(80).value_or("");
    // "COMn": only the digit after the letters counts. A port line too short
    // to hold one leaves the port as it was.
    if (portLine.size() >= 4) Session.ComPort = static_cast<uint8_t>(static_cast<unsigned char>(portLine[3]) - 48);
    Session.DorInfoRead = true;
    file.Close();
  }
  FindUserOn();
}

}  // namespace doorkit::internal
