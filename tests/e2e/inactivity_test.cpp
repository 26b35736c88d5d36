// A caller who stays silent on a real door process: warned after three
// minutes, disconnected after four, logged, and the session written back.
// The clock runs 60 times fast under libfaketime, so it takes seconds.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "session/exit_info_fields.h"
#include "session/host_config.h"
#include "support/door_process.h"
#include "support/host_lines.h"
#include "util/bytes.h"

namespace fs = std::filesystem;

namespace {

const char* const FakeTimeLibrary = "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1";

void WriteBytes(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary);
  out << bytes;
}

template <size_t N>
void WriteImage(const fs::path& p, const std::array<uint8_t, N>& img) {
  WriteBytes(p, std::string(img.begin(), img.end()));
}

std::string ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The file of that name in dir, whatever case the door gave it.
fs::path FindNoCase(const fs::path& dir, const std::string& name) {
  for (const auto& e : fs::directory_iterator(dir)) {
    std::string n = e.path().filename().string();
    if (n.size() != name.size()) continue;
    bool same = true;
    for (size_t i = 0; i < n.size(); ++i) same = same && toupper(n[i]) == toupper(name[i]);
    if (same) return e.path();
  }
  return {};
}

class InactivityProcess : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(FakeTimeLibrary)) GTEST_SKIP() << "libfaketime is not installed (package faketime)";
#if defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer must be the first library a program loads, so the
    // preloaded clock cannot run beside it.
    GTEST_SKIP() << "libfaketime cannot be preloaded into a sanitizer build";
#endif
    char tmpl[] = "/tmp/doorkit-e2e-XXXXXX";
    node_ = mkdtemp(tmpl);
    // A multi-node Remote Access system with everything in the node's
    // directory, which is drive C: to the door.
    WriteBytes(node_ / "CONFIG.RA", BuildHostFile("config", FieldLine("version", 512) +
                                                                TextLine("system_path", "C:\\") +
                                                                TextLine("log_path", "C:\\RA.LOG") +
                                                                FieldLine("multi_node", 1)));
    WriteImage(node_ / "MODEM.RA", std::array<uint8_t, ModemConfigSize>{});
    WriteBytes(node_ / "EXITINFO.BBS",
               BuildHostFile("exitinfo", FieldLine("baud_rate", 38400) + TextLine("user_name", "John Smith") +
                                             FieldLine("time_left", 60) + FieldLine("minutes_used", 5) +
                                             FieldLine("status_page", 10)));
    WriteBytes(node_ / "DORINFO1.DEF", "QUIZ BBS\r\nSYSOP\r\nNAME\r\nCOM1\r\n38400 BAUD,N,8,1\r\n");
    // A waiting node message whose ^A waits for Enter: the door sits at a
    // key wait right after its start-up, and the caller never answers.
    WriteBytes(node_ / "NODE1.RA", "Message from the sysop\x01\r\n");
  }
  void TearDown() override {
    std::error_code ec;
    if (!node_.empty()) fs::remove_all(node_, ec);
  }
  fs::path node_;
};

TEST_F(InactivityProcess, SilentCallerIsWarnedThenDisconnected) {
  DoorProcess door(node_.string());
  door.Env = {{"DOS_DRIVE_C", node_.string()},
              {"LD_PRELOAD", FakeTimeLibrary},
              {"FAKETIME", "+0 x60"},
              {"FAKETIME_NO_CACHE", "1"}};
  door.Start();
  const auto generous = std::chrono::seconds(60);  // about 4 s with the fast clock
  ASSERT_TRUE(door.WaitFor("Message from the sysop", generous)) << door.Received();
  ASSERT_TRUE(door.WaitFor("You are about to be disconnected for inactivity!\a", generous)) << door.Received();
  ASSERT_TRUE(door.WaitFor("* User Inactivity Timeout, Disconnecting *\a", generous)) << door.Received();
  const DoorRun run = door.Wait(generous);
  EXPECT_EQ(run.ExitCode, 0) << run.Stderr;
  const std::string& got = run.Received;
  EXPECT_LT(got.find("You are about to be disconnected"), got.find("* User Inactivity Timeout"));
  EXPECT_EQ(got.find("Carrier lost"), std::string::npos);

  const fs::path log = FindNoCase(node_, "RA.LOG");
  ASSERT_FALSE(log.empty()) << "no log written";
  EXPECT_NE(ReadBytes(log).find("Keyboard inactivity timeout. User disconnected.\r\n"), std::string::npos)
      << ReadBytes(log);

  // Written back: the stamp of the write-back, and the four idle minutes
  // (give or take one) charged against the time left.
  const std::string back = ReadBytes(node_ / "EXITINFO.BBS");
  ASSERT_EQ(back.size(), Xi::Size);
  const ConstImage img(reinterpret_cast<const uint8_t*>(back.data()), back.size());
  EXPECT_EQ(GetString(img, Xi::TimeStamp, 5).size(), 5u);
  EXPECT_EQ(GetString(img, Xi::UserName, 35), "John Smith");
  const int left = GetWord(img, Xi::TimeLeft);
  EXPECT_GE(left, 54);
  EXPECT_LE(left, 57);
  EXPECT_EQ(GetInteger(img, Xi::Elapsed), 5 + (60 - left));
}

}  // namespace
