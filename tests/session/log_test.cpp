/*
 * Covers two kinds of file the door leaves for the sysop: the log, with its path, line forms and
 * appending, and the UserDoes file that tells other nodes what the caller is doing. Log lines are
 * built by LogLine from the clock, the node number and the config's short-log flag, then appended
 * by WriteLog to the file LogFilePath names. The activity file is written by SetUserActivity and
 * removed by ClearUserActivity, in the semaphore directory. Both take their settings from the
 * shared Session and Host objects, which the tests fill in first.
 */
#include <filesystem>

#include "session/host_files.h"
#include "texts/log.h"
#include "session/activity.h"
#include "support/kit_fixture.h"
#include "texts/language.h"

namespace {

class LogTest : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    clock.Set(1996, 3, 5, 14, 2, 7);
  }
};

struct PathCase {
  const char* LogPath;
  uint8_t Node;
  const char* File;
};

TEST_F(LogTest, NodeNumberAndUpperCaseInThePath) {
  // The marker is found in either case of letters, only its first occurrence is replaced, and the
  // number is written without padding. The whole path is turned to upper case, with or without a
  // marker.
  const PathCase cases[] = {
      {"C:\\RA\\RA*N.LOG", 12, "C:\\RA\\RA12.LOG"},
      {"C:\\RA\\RA*N.LOG", 3, "C:\\RA\\RA3.LOG"},
      {"c:\\ra\\ra*n.log", 3, "C:\\RA\\RA3.LOG"},
      {"C:\\*N\\RA*N.LOG", 7, "C:\\7\\RA*N.LOG"},  // the first only
      {"C:\\RA\\RA.LOG", 2, "C:\\RA\\RA.LOG"},
  };
  for (const auto& c : cases) {
    SetLogPath(c.LogPath);
    Session.NodeNumber = c.Node;
    EXPECT_EQ(LogFilePath(), c.File) << c.LogPath;
  }
}

TEST_F(LogTest, ShortForm) {
  Host.HostConfig[Cfg::ShortLog] = 1;
  OpenSession({.open = false, .nodeNumber = 3});
  EXPECT_EQ(LogLine("Carrier lost."), "> 14:02:07  Carrier lost.");
}

TEST_F(LogTest, LongFormWithDateAndNodeTag) {
  // The month's name comes from the language texts, so without them the date cannot be compared.
  if (LangText(387).empty()) GTEST_SKIP() << "the built-in month texts are not in this build yet";
  Session.NodeNumber = 1;
  EXPECT_EQ(LogLine("Carrier lost."), "> 05-Mar 14:02:07 RA01 Carrier lost.");
  Session.NodeNumber = 12;
  EXPECT_EQ(LogLine("x"), "> 05-Mar 14:02:07 RA12 x");
  // Two digits are the least the tag has, not the most: 3 becomes RA03, but 123 is written in
  // full.
  Session.NodeNumber = 123;
  EXPECT_EQ(LogLine("x"), "> 05-Mar 14:02:07 RA123 x");
}

TEST_F(LogTest, LongFormTagsTheNodeWithTwoDigits) {
  OpenSession({.open = false, .nodeNumber = 3});
  const std::string line = LogLine("Carrier lost.");
  EXPECT_EQ(line.substr(0, 2), "> ");
  // The last 28 characters run from the space before the time to the end. The date in front is
  // left out, as it depends on the language texts.
  EXPECT_EQ(line.substr(line.size() - 28), " 14:02:07 RA03 Carrier lost.");
}

TEST_F(LogTest, LinesAreAppendedToTheDriveMappedFile) {
  // Maps drive C: to the test directory, so the DOS path in the config leads to a file below it.
  ScopedEnv drive("DOS_DRIVE_C", Dir().string());
  std::filesystem::create_directory(Dir() / "ra");
  WriteFile("ra/ra3.log", "> earlier line\r\n");
  SetLogPath("C:\\RA\\RA*N.LOG");
  OpenSession({.open = false, .nodeNumber = 3});
  Host.HostConfig[Cfg::ShortLog] = 1;
  WriteLog("one");
  WriteLog("two");
  EXPECT_EQ(ReadFile("ra/ra3.log"), "> earlier line\r\n> 14:02:07  one\r\n> 14:02:07  two\r\n");
  // The upper-cased path has to find the lower-case file already there; otherwise a second log
  // would grow beside it.
  EXPECT_FALSE(std::filesystem::exists(Dir() / "ra" / "RA3.LOG"));
}

TEST_F(LogTest, AMissingLogIsCreated) {
  Host.HostConfig[Cfg::ShortLog] = 1;
  SetLogPath("door.log");
  WriteLog("first");
  // A new file gets the upper-cased name.
  EXPECT_EQ(ReadFile("DOOR.LOG"), "> 14:02:07  first\r\n");
}

TEST_F(LogTest, AnUnwritableLogLosesTheLineQuietly) {
  // Missing directories are not created. The call returns false and the door can carry on without
  // the line.
  SetLogPath(Dir().string() + "/no/such/dir/x.log");
  EXPECT_FALSE(WriteLog("lost"));
  SetLogPath(Dir().string());  // a directory
  EXPECT_FALSE(WriteLog("lost"));
  EXPECT_FALSE(std::filesystem::exists(Dir() / "no"));
}

// A caller's name can hold any byte: in the log, read on the sysop's
// terminal, none acts as a control code and every line ends at its CR LF.
TEST_F(LogTest, ControlBytesInAMessageAreWrittenAsQuestionMarks) {
  Host.HostConfig[Cfg::ShortLog] = 1;
  SetLogPath("door.log");
  // ESC, BEL, CR, LF and 0x7F each become one question mark, so the CR LF inside gives two and
  // cannot begin a line of its own. 0x81 is kept, being a letter in code page 437. The literal is
  // split before "ber" because b and e would be read as more hex digits.
  EXPECT_TRUE(WriteLog("X\x1b]2;PWNED\a\x1b[2J\r\nfake line\x7f \x81" "ber"));
  EXPECT_EQ(ReadFile("DOOR.LOG"), "> 14:02:07  X?]2;PWNED??[2J??fake line? \x81" "ber\r\n");
}

class ActivityTest : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    std::filesystem::create_directory(Dir() / "sys");
    OpenSession({.open = false, .systemDir = (Dir() / "sys").string() + "/"});
    Host.HostConfig[Cfg::MultiLine] = 1;
  }
};

TEST_F(ActivityTest, MultiNodeWritesTheNodesFileUntilTheEnd) {
  // Only the node changes here; the system directory set up by the fixture stays in force.
  OpenSession({.open = false, .nodeNumber = 4});
  SetUserActivity("Using a door created with TALV v3.00");
  EXPECT_EQ(ReadFile("sys/UserDoes.4"), "Using a door created with TALV v3.00\r\n");
  ClearUserActivity();
  EXPECT_FALSE(std::filesystem::exists(Dir() / "sys" / "UserDoes.4"));
  ClearUserActivity();  // a missing file is no error
}

TEST_F(ActivityTest, ASymlinkUnderItsNameIsNeitherWrittenThroughNorRemoved) {
  WriteFile("precious", "kept");
  // The link bears the exact name node 1 would use. Writing through it would overwrite the target,
  // so both calls must leave the link alone.
  std::filesystem::create_symlink(Dir() / "precious", Dir() / "sys" / "UserDoes.1");
  SetUserActivity("Using a door");
  ClearUserActivity();
  EXPECT_EQ(ReadFile("precious"), "kept");
  EXPECT_TRUE(std::filesystem::is_symlink(Dir() / "sys" / "UserDoes.1"));
}

TEST_F(ActivityTest, TextIsCutTo70) {
  // The limit applies to the text only. CR LF comes on top, which makes the file 72 bytes long.
  SetUserActivity(std::string(80, 'a'));
  EXPECT_EQ(ReadFile("sys/UserDoes.1"), std::string(70, 'a') + "\r\n");
}

TEST_F(ActivityTest, SemaphoreDirectoryWhenConfigNamesOne) {
  std::filesystem::create_directory(Dir() / "sem");
  // The path is stored without a closing separator, which is added when the file name is joined
  // on.
  SetString(HostImage(), Cfg::SemaphorePath, 60, (Dir() / "sem").string());
  SetUserActivity("x");
  EXPECT_EQ(ReadFile("sem/UserDoes.1"), "x\r\n");
}

TEST_F(ActivityTest, SingleNodeWritesNoFileButStillDeletes) {
  Host.HostConfig[Cfg::MultiLine] = 0;
  SetUserActivity("x");
  EXPECT_FALSE(std::filesystem::exists(Dir() / "sys" / "UserDoes.1"));
  // Only writing looks at the multi-node flag. Clearing does not, so a file left from earlier is
  // removed on a single-node host too.
  WriteFile("sys/UserDoes.1", "stale\r\n");
  ClearUserActivity();
  EXPECT_FALSE(std::filesystem::exists(Dir() / "sys" / "UserDoes.1"));
}

}  // namespace
