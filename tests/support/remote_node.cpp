/*
 * Builds the files of a multi-node host for tests that run the door's session inside the test
 * process, with John Smith on node 2. SetUp writes them into KitTest's temporary directory;
 * OpenSession or RunToEnd comes after it.
 */
#include "support/remote_node.h"

#include <cstdlib>
#include <filesystem>

#include "platform/base/run_error.h"
#include "session/host_config.h"
#include "spine/lifecycle.h"
#include "session/session.h"
#include "support/host_lines.h"
#include "texts/ral_file.h"

namespace {
std::string UserOnLines(int record, const std::string& name, uint8_t node) {
  return RecordLine(record) + TextLine("user_name", name) + FieldLine("line", node);
}
}  // namespace

void RemoteNodeTest::SetUp() {
  // Comes first, as it makes the directory that Dir() names and WriteFile writes to.
  KitTest::SetUp();
  // Keeps a value from the tester's own environment out of the test.
  unsetenv("RA");
  std::filesystem::create_directory(Dir() / "sys");
  const std::string sys = (Dir() / "sys").string();
  WriteFile("CONFIG.RA", BuildHostFile("config", FieldLine("version", 0x200) + FieldLine("multi_node", 1) +
                                                     TextLine("system_path", sys) +
                                                     TextLine("log_path", sys + "/ra*n.log")));
  WriteFile("MODEM.RA", std::string(ModemConfigSize, '\0'));
  // Kept in a member too, so the original bytes remain at hand once the file changes.
  exitInfo_ = BuildHostFile("exitinfo", FieldLine("baud_rate", 38400) + TextLine("user_name", "John Smith") +
                                            FieldLine("attributes", 8) + FieldLine("security", 100) +
                                            FieldLine("time_left", TimeLeftBefore) +
                                            FieldLine("minutes_used", MinutesUsedBefore) +
                                            TextLine("time_stamp", "--:--") + FieldLine("status_page", 1));
  WriteFile("EXITINFO.BBS", exitInfo_);
  WriteFile("DORINFO1.DEF", "BBS\r\nJOHN\r\nSMITH\r\nCOM1\r\n");
  // Goes into sys, the system_path given in CONFIG.RA.
  WriteFile("sys/USERON.BBS", BuildHostFile("useron", UserOnLines(1, "Mary", 1) + UserOnLines(2, "John Smith", 2)));
  WriteFile("ENGLISH.RAL", EncodeRal({{1, {0, "Y Yes"}}}));
  clock.Set(1996, 3, 5, 14, 2, 7);
}

// Hides KitTest's OpenSession: the state comes from DoorStartup, not from TestSessionOptions.
void RemoteNodeTest::OpenSession() {
  DoorUnitInit();
  DoorStartup();
}

int RemoteNodeTest::RunToEnd(const std::function<void()>& call) { return RunDoorProgram(call); }

bool RemoteNodeTest::ActivityFileThere() const { return std::filesystem::exists(Dir() / "sys" / "UserDoes.2"); }
