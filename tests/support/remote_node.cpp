#include "support/remote_node.h"

#include <cstdlib>
#include <filesystem>

#include "platform/run_error.h"
#include "session/host_config.h"
#include "session/startup/lifecycle.h"
#include "session/session.h"
#include "texts/ral_file.h"
#include "util/bytes.h"

namespace {
template <class Fill>
std::string FilledImage(size_t size, Fill fill) {
  std::string bytes(size, '\0');
  fill(Image(reinterpret_cast<uint8_t*>(bytes.data()), bytes.size()));
  return bytes;
}

std::string UserOn(const std::string& name, uint8_t node) {
  return FilledImage(UserOnRecordSize, [&](Image r) {
    SetString(r, 0, 35, name);
    SetByte(r, 72, node);
  });
}
}  // namespace

void RemoteNodeTest::SetUp() {
  KitTest::SetUp();
  unsetenv("RA");
  std::filesystem::create_directory(Dir() / "sys");
  const std::string sys = (Dir() / "sys").string();
  WriteFile("CONFIG.RA", FilledImage(HostConfigSize, [&](Image img) {
              SetWord(img, Cfg::Version, 0x200);
              SetByte(img, Cfg::MultiLine, 1);
              SetString(img, Cfg::SysPath, 60, sys);
              SetString(img, Cfg::LogFileName, 60, sys + "/ra*n.log");
            }));
  WriteFile("MODEM.RA", std::string(ModemConfigSize, '\0'));
  exitInfo_ = FilledImage(Xi::Size, [](Image xi) {
    SetWord(xi, Xi::Baud, 38400);
    SetString(xi, Xi::UserName, 35, "John Smith");
    SetByte(xi, Xi::Attribute, 8);
    SetWord(xi, Xi::Security, 100);
    SetWord(xi, Xi::TimeLeft, TimeLeftBefore);
    SetInteger(xi, Xi::Elapsed, MinutesUsedBefore);
    SetString(xi, Xi::TimeStamp, 5, "--:--");
    SetByte(xi, Xi::StatusPage, 1);
  });
  WriteFile("EXITINFO.BBS", exitInfo_);
  WriteFile("DORINFO1.DEF", "BBS\r\nJOHN\r\nSMITH\r\nCOM1\r\n");
  WriteFile("sys/USERON.BBS", UserOn("Mary", 1) + UserOn("John Smith", 2));
  WriteFile("ENGLISH.RAL", EncodeRal({{1, {0, "Y Yes"}}}));
  clock.Set(1996, 3, 5, 14, 2, 7);
}

void RemoteNodeTest::OpenSession() {
  DoorUnitInit();
  DoorStartup();
}

int RemoteNodeTest::RunToEnd(const std::function<void()>& call) { return RunDoorProgram(call); }

bool RemoteNodeTest::ActivityFileThere() const { return std::filesystem::exists(Dir() / "sys" / "UserDoes.2"); }
