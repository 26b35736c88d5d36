// A drop file the door cannot use: the sysop is told which file, which
// line and which value, the log says the same, and the door ends at once
// with exit code 1, the file as the host left it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/door_process.h"

namespace fs = std::filesystem;

namespace {

struct BadDropCase {
  const char* Name;
  const char* File;
  std::string Text;
  std::vector<std::string> Args;
  const char* Shown;  // what the message must say
};
void PrintTo(const BadDropCase& c, std::ostream* os) { *os << c.Name; }

std::string Lines(std::initializer_list<const char*> lines) {
  std::string text;
  for (const char* line : lines) text += std::string(line) + "\r\n";
  return text;
}

const std::string Junk = std::string("\x00\xff\x1b[2J\x07\x01\x02 \xfe\xfd", 13) + std::string(300, '\x9b');

class BadDropFile : public ::testing::TestWithParam<BadDropCase> {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/qd-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    fs::create_symlink(BuildDir() + "/quizdoor", dir_ + "/quizdoor");
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(dir_ + "/" + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::string dir_;
};

}  // namespace

TEST_P(BadDropFile, IsNamedLoggedAndEndsTheDoorWithExitCode1) {
  const BadDropCase& c = GetParam();
  std::ofstream(dir_ + "/" + c.File, std::ios::binary) << c.Text;
  DoorProcess door(dir_, dir_ + "/quizdoor");
  door.Args = c.Args;
  door.Env["DOOR_CONSOLE"] = "headless";
  door.Start();
  const DoorRun run = door.Wait(std::chrono::seconds(10));
  EXPECT_EQ(run.ExitCode, 1) << "no hang, and the documented code\n" << run.Stderr;
  EXPECT_NE(run.Stderr.find(c.Shown), std::string::npos) << run.Stderr;
  EXPECT_NE(Read("TALV.LOG").find(std::string("Drop file not used: ") + c.Shown), std::string::npos) << Read("TALV.LOG");
  EXPECT_EQ(Read(c.File), c.Text) << "the host's file is left as it was";
  EXPECT_FALSE(fs::exists(dir_ + "/EXITINFO.BBS"));
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadDropFile,
    ::testing::Values(
        BadDropCase{"EmptyDoor32", "DOOR32.SYS", "", {}, "DOOR32.SYS line 1"},
        BadDropCase{"TruncatedDoor32", "DOOR32.SYS", Lines({"2", "3", "38400", "BBS", "1"}), {}, "DOOR32.SYS line 6"},
        BadDropCase{"JunkDoor32", "door32.sys", Junk, {}, "door32.sys line 2 is missing"},
        BadDropCase{"HugeNode", "DOOR32.SYS",
                    Lines({"0", "-1", "38400", "BBS", "1", "John Smith", "John", "50", "30", "1", "99999999999999"}),
                    {}, "DOOR32.SYS line 11"},
        // The handle names standard input, which is not the socket the host says.
        BadDropCase{"HandleNotASocket", "DOOR32.SYS",
                    Lines({"2", "0", "38400", "BBS", "1", "John Smith", "John", "50", "30", "1", "1"}), {},
                    "DOOR32.SYS line 2"},
        // Comm type 2 with no handle means standard input/output, which here
        // is no connection at all.
        BadDropCase{"NoSocketAnywhere", "DOOR32.SYS",
                    Lines({"2", "-1", "38400", "BBS", "1", "John Smith", "John", "50", "30", "1", "1"}), {},
                    "DOOR32.SYS line 2"},
        BadDropCase{"ShortDoorSys", "DOOR.SYS", Lines({"COM1:", "38400", "8", "1", "Y", "Y", "Y", "Y", "X"}), {},
                    "DOOR.SYS line 10"},
        BadDropCase{"DorInfoBadGraphics", "DORINFO1.DEF",
                    Lines({"BBS", "SYS", "OP", "COM0", "0 BAUD,N,8,1", "0", "JOHN", "SMITH", "TOWN", "9", "50", "30",
                           "-1"}),
                    {}, "DORINFO1.DEF line 10"},
        BadDropCase{"NoFileWhereTheCommandLineSays", "unrelated.txt", "x", {"-D", "nowhere/door32.sys"},
                    "No drop file at nowhere/door32.sys"}));
