// The door started as a BBS starts it, on the paths that end before any
// caller session: no host, and a host too old.
#include <gtest/gtest.h>

#include "rafile/rafile_run.h"
#include "support/door_process.h"

namespace {

const std::string Block = "\xE2\x96\xA0";  // character 254 as the screen shows it

TEST(SpineEndToEnd, NoBbsInAnEmptyDirectory) {
  TempDir node;
  // Run with no variables passed and nothing in the directory, so there is no config or drop file
  // to find.
  const DoorRun run = RunDoor(node.Path(""));
  EXPECT_EQ(run.ExitCode, 7) << "no host";
  EXPECT_NE(run.Stderr.find(" " + Block + " No BBS system detected, halting !"), std::string::npos) << run.Stderr;
  // A halted start must not leave a host file behind.
  EXPECT_FALSE(node.Exists("EXITINFO.BBS"));
}

TEST(SpineEndToEnd, AnOldConfigFoundThroughRaIsIncompatible) {
  // CONFIG.RA lies apart from EXITINFO.BBS, so the door can reach it only through the RA variable
  // passed below.
  TempDir node, ra;
  // 511 is 1FFh, one below the 200h that the local session test runs with.
  const RafileRun config = RunRafile({"build", "config", ra.Path("CONFIG.RA")}, "version = 511\nmulti_node = yes\n");
  ASSERT_EQ(config.ExitCode, 0) << config.Err;
  const RafileRun exitInfo =
      RunRafile({"build", "exitinfo", node.Path("EXITINFO.BBS")}, "user_name = John Smith\ntime_left = 30\n");
  ASSERT_EQ(exitInfo.ExitCode, 0) << exitInfo.Err;
  const std::string before = node.Read("EXITINFO.BBS");
  const DoorRun run = RunDoor(node.Path(""), {{"RA", ra.Path("")}});
  EXPECT_EQ(run.ExitCode, 8) << "the host's files unusable";
  EXPECT_NE(run.Stderr.find(" " + Block + " Incompatible Remote Access version"), std::string::npos) << run.Stderr;
  // Rules out a failed search: the config was found, then refused for its version.
  EXPECT_EQ(run.Stderr.find("No BBS system detected"), std::string::npos);
  EXPECT_EQ(node.Read("EXITINFO.BBS"), before);
}

TEST(SpineEndToEnd, ALocalSessionWritesExitInfoBackWithOnlyItsTimeStampChanged) {
  TempDir node, sys;
  ASSERT_EQ(RunRafile({"build", "config", node.Path("Config.Ra")},
                      "version = 0x200\nmulti_node = yes\nsystem_path = " + sys.Path("") + "\nlog_path = " +
                          sys.Path("RA*N.LOG") + "\n")
                .ExitCode,
            0);
  ASSERT_EQ(RunRafile({"build", "modem", node.Path("modem.ra")}, "").ExitCode, 0);
  ASSERT_EQ(RunRafile({"build", "exitinfo", node.Path("EXITINFO.BBS")},
                      "baud_rate = 0\nuser_name = John Smith\ntime_left = 0\nstatus_page = 10\n@2400 = 5A A5\n")
                .ExitCode,
            0);
  ASSERT_EQ(RunRafile({"build", "useron", sys.Path("USERON.BBS")}, "[record 1]\nuser_name = John Smith\nline = 3\n")
                .ExitCode,
            0);
  node.Write("DORINFO1.DEF", "BBS\r\nJOHN\r\nSMITH\r\nCOM0\r\n");
  const std::string before = node.Read("EXITINFO.BBS");
  const DoorRun run = RunDoor(node.Path(""));
  EXPECT_EQ(run.ExitCode, 0) << run.Stderr;
  const std::string after = node.Read("EXITINFO.BBS");
  // The loop indexes both strings by the size of one, so unequal sizes must stop the test here.
  ASSERT_EQ(after.size(), before.size());
  for (size_t i = 0; i < after.size(); ++i) {
    // The time stamp is a length byte and five characters, 1307 to 1312. Time left is a word whose
    // low byte is at 1293; going from 0 to 1 leaves the high byte at 1294 alone, so that one is
    // still compared.
    const bool timeStamp = i >= 1307 && i <= 1312, timeLeft = i == 1293;
    if (!timeStamp && !timeLeft) {
      EXPECT_EQ(after[i], before[i]) << "offset " << i;
    }
  }
  EXPECT_EQ(after[1293], 1);  // time left 0 is one minute
  // The length byte; the characters start at 1308, which puts the colon at 1308 + 2 = 1310.
  EXPECT_EQ(after[1307], 5);  // HH:MM
  EXPECT_EQ(after[1310], ':');
  // The 3 matches the line in the USERON.BBS record; no such file may remain once the session
  // ends.
  EXPECT_FALSE(sys.Exists("UserDoes.3"));
}

}  // namespace
