// The door as a process on a node whose FOSSIL port cannot be opened.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "session/exit_info_fields.h"
#include "session/host_config.h"
#include "support/door_process.h"
#include "support/host_lines.h"
#include "util/bytes.h"

namespace {

namespace fs = std::filesystem;

// Runs the door as a process on a node whose serial line points to a device that does not exist,
// and checks that it reports this, ends with code 9 and still writes the session record back. The
// fixture builds the host files in a temporary directory for the test and removes it afterwards.
// Files are written and read in binary mode, so that CR LF pairs and zero bytes stay as they are.
void WriteBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}
void WriteBytes(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// A file that cannot be opened gives an empty vector, which the size check in the test then
// catches.
std::vector<uint8_t> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A Remote Access node: a multi-node CONFIG.RA, MODEM.RA, and the drop files
// of a remote caller on COM1.
class SerialNode : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X characters in place, so this must be a writable array and not a
    // pointer to a literal.
    char tmpl[] = "/tmp/doorkit-serial-e2e-XXXXXX";
    dir_ = mkdtemp(tmpl);

    WriteBytes(dir_ / "CONFIG.RA", BuildHostFile("config", FieldLine("version", 512) + FieldLine("multi_node", 1) +
                                                               TextLine("log_path", "RA.LOG")));
    WriteBytes(dir_ / "MODEM.RA", std::vector<uint8_t>(ModemConfigSize));

    WriteBytes(dir_ / "EXITINFO.BBS",
               BuildHostFile("exitinfo", FieldLine("baud_rate", 38400) + TextLine("user_name", "John Smith") +
                                             FieldLine("time_left", 60) + FieldLine("status_page", 10)));

    // The stream is closed when SetUp returns, so the drop file is complete on disk before the
    // test starts the door.
    std::ofstream dorInfo(dir_ / "DORINFO1.DEF", std::ios::binary);
    dorInfo << "THE BBS\r\nSYSOP\r\nNAME\r\nCOM1\r\n38400 BAUD,N,8,1\r\n0\r\nJOHN\r\nSMITH\r\n"
               "SOMEWHERE\r\n1\r\n10\r\n60\r\n";
  }
  void TearDown() override {
    // With an error code passed in, remove_all reports a failed clean-up there instead of throwing
    // out of TearDown.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  fs::path dir_;
};

TEST_F(SerialNode, APortThatCannotBeOpenedEndsTheDoorWithTheMessageAndWritesExitInfoBack) {
  // The variable has to match the COM1 line of DORINFO1.DEF, which names the caller's port.
  DoorRun run = RunDoor(dir_.string(), {{"FOSSIL_COM1", "/dev/does-not-exist"}});
  EXPECT_EQ(run.ExitCode, 9) << "the caller's line not opened";
  EXPECT_NE(run.Stderr.find("Unable to initialize fossil driver!!"), std::string::npos) << run.Stderr;

  std::vector<uint8_t> exitInfo = ReadBytes(dir_ / "EXITINFO.BBS");
  // The offsets read below are valid just for a whole record, so a wrong size stops the test here.
  ASSERT_EQ(exitInfo.size(), Xi::Size);
  // Every write-back stamps the time; the BBS's file had none.
  EXPECT_EQ(GetString(exitInfo, Xi::TimeStamp, 5).size(), 5u);
  EXPECT_EQ(GetString(exitInfo, Xi::UserName, 35), "John Smith");
}

}  // namespace
