// A node set up wrongly: each message the door ends or warns with names
// what is wrong and where, so the sysop can put it right without guessing.
// One row a set-up; the texts are looked for in the local screen (the
// door's standard error) and in the node's log.
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "support/quiz_node.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

constexpr uid_t Nobody = 65534;

struct BadSetup {
  const char* Name;
  // Changes the node and the door's environment; {node} in a value stands
  // for the node directory.
  std::function<void(QuizNode&, DoorProcess&)> Arrange;
  bool Called;                     // the call goes on (a caller who hangs up)
  std::vector<std::string> Shown;  // each on the local screen ({node} as above)
  std::string Logged;              // in a log line ("" for nothing to look for)
  const char* LogFile = nullptr;   // the node's log unless another is named
  int ExitCode = 0;  // an orderly end, but for a session that never started or a record not handed back
};
void PrintTo(const BadSetup& s, std::ostream* os) { *os << s.Name; }

void Line(DoorProcess& door, const std::string& value) {
  door.WithLine = false;
  door.Env["FOSSIL_COM1"] = value;
}

// The node's files stay readable and writable for the user the door runs
// as; only EXITINFO.BBS is read-only. Root writes anything, so the door
// then runs as nobody, from a copy of itself inside the node.
void ReadOnlyExitInfo(QuizNode& node, DoorProcess& door) {
  fs::remove(node.Dir() + "/quizdoor");  // the link first: chmod would follow it to the build's door
  for (const auto& entry : fs::directory_iterator(node.Dir()))
    if (entry.is_regular_file()) chmod(entry.path().c_str(), 0666);
  fs::copy_file(BuildDir() + "/quizdoor", node.Dir() + "/quizdoor");
  chmod((node.Dir() + "/quizdoor").c_str(), 0755);
  chmod((node.Dir() + "/EXITINFO.BBS").c_str(), 0444);
  chmod(node.Dir().c_str(), 0777);
  if (geteuid() == 0) {
    door.InChild = [] {
      if (setgroups(0, nullptr) != 0 || setgid(Nobody) != 0 || setuid(Nobody) != 0) _exit(125);
    };
  }
}

// CONFIG.RA's version word made older than the door takes.
void OldConfig(QuizNode& node, DoorProcess&) {
  std::fstream config(node.Dir() + "/CONFIG.RA", std::ios::in | std::ios::out | std::ios::binary);
  config.write("\x10\x01", 2);
}

const BadSetup Setups[] = {
    {"LineNoSuchFile", [](QuizNode&, DoorProcess& d) { Line(d, "/dev/no-such-line"); }, false,
     {"Unable to initialize fossil driver!!", "FOSSIL_COM1=/dev/no-such-line: no such file"}, "", nullptr, 9},
    {"LineDirectory", [](QuizNode& n, DoorProcess& d) { Line(d, n.Dir()); }, false,
     {"FOSSIL_COM1={node}: a directory, not a terminal device"}, "", nullptr, 9},
    {"LineDescriptorNotOpen", [](QuizNode&, DoorProcess& d) { Line(d, "fd:63"); }, false,
     {"FOSSIL_COM1=fd:63: descriptor 63 is not one the door has open"}, "", nullptr, 9},
    {"LineMalformed", [](QuizNode&, DoorProcess& d) { Line(d, "fd:x"); }, false,
     {"FOSSIL_COM1=fd:x: names no line (a device path, or fd:<number>)"}, "", nullptr, 9},
    {"LineEmpty", [](QuizNode&, DoorProcess& d) { Line(d, ""); }, false, {"FOSSIL_COM1=: is empty"}, "", nullptr, 9},
    {"NoHostNoRa",
     [](QuizNode& n, DoorProcess& d) {
       d.WithLine = false;
       fs::create_directory(n.Dir() + "/SYS");
       fs::rename(n.Dir() + "/CONFIG.RA", n.Dir() + "/SYS/CONFIG.RA");
     },
     false,
     {"No BBS system detected, halting !"},
     "No BBS system detected: no CONFIG.RA in {node} nor in $RA, which is not set; no drop file looked for: "
     "{node}/EXITINFO.BBS makes this a Remote Access node",
     "TALV.LOG", 7},
    {"NoHostRaElsewhereNoDropFile",
     [](QuizNode& n, DoorProcess& d) {
       d.WithLine = false;
       fs::create_directory(n.Dir() + "/SYS");
       d.Env["RA"] = "C:\\SYS";
       for (const char* name : {"CONFIG.RA", "EXITINFO.BBS", "DORINFO1.DEF"}) n.Remove(name);
     },
     false,
     {"No BBS system detected, halting !"},
     "No BBS system detected: no CONFIG.RA in {node} nor in $RA, {node}/SYS/; no drop file (DOOR32.SYS, DOOR.SYS, "
     "DORINFOx.DEF) in {node}",
     "TALV.LOG", 7},
    {"OldHostVersion",
     [](QuizNode& n, DoorProcess& d) {
       d.WithLine = false;
       OldConfig(n, d);
     },
     false, {"Incompatible Remote Access version", "CONFIG.RA is version 0110h; 0200h or later is needed"}, "", nullptr,
     8},
    {"NoExitInfo",
     [](QuizNode& n, DoorProcess& d) {
       d.WithLine = false;
       n.Remove("EXITINFO.BBS");
     },
     false, {"Error opening EXITINFO.BBS! (READ)", "{node}/EXITINFO.BBS: no such file"}, "", nullptr, 8},
    {"DriveOfTheHostMissing",
     [](QuizNode& n, DoorProcess& d) {
       d.WithLine = false;
       n.Remove("CONFIG.RA");
       d.Env["RA"] = "D:\\RA";
       d.Env["DOS_DRIVE_D"] = n.Dir() + "/gone";
     },
     false,
     {"Drive D: DOS_DRIVE_D={node}/gone is no directory; nothing on that drive can be found or written"},
     "no CONFIG.RA in {node} nor in $RA, {node}/gone/RA/", "TALV.LOG", 7},
    // The warning at the start is cleared with the call's first screen:
    // the log keeps it.
    {"ExitInfoReadOnly", ReadOnlyExitInfo, true,
     {"Error while opening: {node}/EXITINFO.BBS (Write)", "EXITINFO.BBS not written back: {node}/EXITINFO.BBS"},
     "EXITINFO.BBS cannot be written: {node}/EXITINFO.BBS (Permission denied)", nullptr, 5},
};

std::string WithNode(std::string text, const std::string& node) {
  for (size_t at; (at = text.find("{node}")) != std::string::npos;) text.replace(at, 6, node);
  return text;
}

class SetUpWrongly : public ::testing::TestWithParam<BadSetup> {};

TEST_P(SetUpWrongly, NamesTheCause) {
  const BadSetup& setup = GetParam();
  QuizNode node;
  node.WriteQuiz(StandardQuiz("11"));
  node.WriteFile("RESULT.TXT", "");
  auto door = node.Door();
  setup.Arrange(node, *door);
  door->Start();
  if (setup.Called && door->WaitFor(EmptyAnswerField(QuizCaller{}), 20s)) door->HangUp();
  const DoorRun run = door->Wait(30s);
  chmod(node.Dir().c_str(), 0700);
  EXPECT_EQ(run.ExitCode, setup.ExitCode) << run.Stderr;
  const std::string dir = fs::canonical(node.Dir()).string();
  // A text the screen wrapped at its right edge is found whole.
  std::string screen = run.Stderr;
  std::erase(screen, '\n');
  for (const std::string& shown : setup.Shown)
    EXPECT_NE(screen.find(WithNode(shown, dir)), std::string::npos) << WithNode(shown, dir) << "\n" << run.Stderr;
  if (!setup.Logged.empty()) {
    const std::string log = node.ReadFile(setup.LogFile ? setup.LogFile : node.LogName());
    EXPECT_NE(log.find(WithNode(setup.Logged, dir)), std::string::npos) << log;
  }
}

INSTANTIATE_TEST_SUITE_P(Node, SetUpWrongly, ::testing::ValuesIn(Setups),
                         [](const ::testing::TestParamInfo<BadSetup>& info) { return std::string(info.param.Name); });

}  // namespace
