/*
 * Takes the door through its whole life: DoorUnitInit sets directories, defaults and sysop keys,
 * DoorStartup reads the host files and hooks up the supervision calls, and DoorExitProc writes the
 * record back and cleans up. The calls must come in that order, because how much the exit does
 * depends on how far the start-up got. They share the global Session, Keys and ProgramEnd objects.
 * The session tests work on a full node directory, and remove or replace files in it to stop the
 * sequence at a chosen point.
 */
#include <filesystem>

#include "supervise/inactivity.h"
#include "input/keys.h"
#include "platform/dos/dos_files.h"
#include "platform/dos/process.h"
#include "platform/base/run_error.h"
#include "session/exit_codes.h"
#include "session/host_files.h"
#include "spine/lifecycle.h"
#include "supervise/sysop_commands.h"
#include "supervise/time_account.h"
#include "support/kit_fixture.h"
#include "texts/ral_file.h"
#include "input/input_calls.h"
#include "supervise/time_account_calls.h"

namespace {

class UnitInitTest : public KitTest {
 protected:
  void TearDown() override {
    // ProgramPath is a global, so a path left here would give the next test a wrong program
    // directory.
    ProgramPath.clear();
    KitTest::TearDown();
  }
};

TEST_F(UnitInitTest, ProgramDirectoryIsThePathUpToItsLastSeparator) {
  // Slash and backslash both count as separators, and whichever comes last decides: in the third
  // path that is the slash before quizdoor, so the backslash stays inside the directory. A bare
  // name gives an empty directory.
  const std::pair<const char*, const char*> cases[] = {
      {"/opt/doors/quiz/quizdoor", "/opt/doors/quiz/"},
      {"C:\\DOORS\\QUIZ.EXE", "C:\\DOORS\\"},
      {"/srv/a\\b/quizdoor", "/srv/a\\b/"},
      {"quizdoor", ""},
  };
  for (auto [path, dir] : cases) {
    ProgramPath = path;
    DoorUnitInit();
    EXPECT_EQ(Session.ProgramDir, dir) << path;
  }
}

TEST_F(UnitInitTest, StartAndWorkDirectoriesAndDefaults) {
  // Port 3 and node 9 are not the defaults, so the 0 and 1 expected below can only come from
  // DoorUnitInit.
  OpenSession({.open = false, .comPort = 3, .nodeNumber = 9});
  DoorUnitInit();
  EXPECT_EQ(Session.StartDir, std::filesystem::current_path().string());
  // The backslash is added even to a Linux path.
  EXPECT_EQ(Session.WorkDir, Session.StartDir + "\\");
  EXPECT_EQ(Session.ComPort, 0);
  EXPECT_EQ(Session.NodeNumber, 1);
  EXPECT_TRUE(Keys.SysopKeysEnabled);
}

TEST_F(UnitInitTest, SysopKeyTable) {
  Keys.SysopKeys.fill({Plain<TimeUp>});  // whatever was there goes
  DoorUnitInit();
  // The table is indexed by scan code. Codes 104 to 113 run macros 1 to 10, so the macro number is
  // the code less 103.
  const std::pair<int, SysopKeyBinding> expected[] = {
      {16, {Plain<QuitToBBS>}},  {24, {Plain<PagingOptions>}}, {31, {Plain<ChangeSecurity>}},
      {34, {Plain<LineNoise>}},  {35, {Plain<HangUp>}},        {36, {Plain<ShellToDos>}},
      {38, {Plain<LockOut>}},    {49, {Plain<ToggleSysopNext>}}, {72, {Plain<TimeUp>}},
      {80, {Plain<TimeDown>}},   {104, {RunMacro, 1}},         {105, {RunMacro, 2}},
      {106, {RunMacro, 3}},      {107, {RunMacro, 4}},         {108, {RunMacro, 5}},
      {109, {RunMacro, 6}},      {110, {RunMacro, 7}},         {111, {RunMacro, 8}},
      {112, {RunMacro, 9}},      {113, {RunMacro, 10}},
  };
  int filled = 0;
  for (size_t i = 0; i < Keys.SysopKeys.size(); ++i) filled += static_cast<bool>(Keys.SysopKeys[i]);
  // The loop below looks only at the listed codes. The count of 20 rules out a binding anywhere
  // else, including one left from the fill above.
  EXPECT_EQ(filled, 20);
  for (auto [scan, command] : expected) EXPECT_EQ(Keys.SysopKeys[scan], command) << scan;
}

// A node directory with every host file, as a BBS leaves it for a door.
class DoorSessionTest : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    unsetenv("RA");
    std::filesystem::create_directory(Dir() / "sys");
    const std::string sys = (Dir() / "sys").string();
    // The `*n` in the log path is replaced by the node number. With node 2 the log becomes RA2.LOG
    // in the system directory.
    WriteFile("CONFIG.RA", BuildHostFile("config", FieldLine("version", 0x200) + FieldLine("multi_node", 1) +
                                                       FieldLine("short_log", 1) + TextLine("system_path", sys) +
                                                       TextLine("log_path", sys + "/ra*n.log")));
    WriteFile("MODEM.RA", NoFill(ModemConfigSize));
    // The time left starts at zero to show it being raised to one, and the seven bytes past the
    // record show whether a longer file keeps its length.
    exitInfo_ = BuildHostFile("exitinfo", TextLine("user_name", "John Smith") + FieldLine("time_left", 0) +
                                              FieldLine("attributes", 8) + FieldLine("status_page", 3) +
                                              SizeLine(Xi::Size + 7));
    WriteFile("EXITINFO.BBS", exitInfo_);
    WriteFile("DORINFO1.DEF", "BBS\r\nJOHN\r\nSMITH\r\nCOM2\r\n");
    WriteFile("sys/USERON.BBS", UserOnRecord("Mary", 1) + UserOnRecord("John Smith", 2));
    // The last language fallback, so the log holds only what a test causes.
    WriteFile("ENGLISH.RAL", EncodeRal({{1, {0, "Y Yes"}}}));
    clock.Set(1996, 3, 5, 14, 2, 7);
    // Runs last, so that each test starts with the files in place and the session at its defaults.
    DoorUnitInit();
  }
  std::string exitInfo_;
};

TEST_F(DoorSessionTest, StartupReadsTheHostFilesInOrder) {
  DoorStartup();
  EXPECT_TRUE(Session.DoorActive);
  EXPECT_TRUE(Session.ExitInfoLoaded);
  EXPECT_TRUE(Session.LocalMode);
  EXPECT_TRUE(Session.AnsiMode);
  EXPECT_FALSE(Session.AvatarMode);
  // COM2 comes from DORINFO1.DEF; the default set by DoorUnitInit is 0.
  EXPECT_EQ(Session.ComPort, 2);
  EXPECT_EQ(Session.NodeNumber, 2);
  EXPECT_EQ(GetWord(ExitImage(), Xi::TimeLeft), 1);
  EXPECT_EQ(Session.ExitInfoPath, Session.WorkDir + "EXITINFO.BBS");
  // The file's extension is the node number, so the node has to be known before the activity is
  // written.
  EXPECT_EQ(ReadFile("sys/UserDoes.2"), "Using a door created with TALV v3.00\r\n");
  EXPECT_TRUE(Timing.TimeWarningsOn);
  // The start-up also fills the call tables through which time accounting and input reach the
  // warning routines.
  EXPECT_EQ(TimeAccountCalls.TimeWarning, TimeWarning);
  EXPECT_TRUE(Keys.WatchInactivity);
  EXPECT_EQ(InputCalls.Inactivity, InactivityWarning);
}

TEST_F(DoorSessionTest, ExitWritesBackDeletesTheActivityAndReturnsToTheStartDirectory) {
  DoorStartup();
  // The file holds page 3. Finding 5 in it afterwards shows that the page in use at the exit is
  // what gets saved.
  SetStatusPage(5);
  // The record is still found from here, because its path is built on the absolute work directory.
  std::filesystem::current_path(Dir() / "sys");  // a shell left us elsewhere
  DoorExitProc();
  EXPECT_EQ(std::filesystem::current_path(), Dir());
  EXPECT_FALSE(std::filesystem::exists(Dir() / "sys" / "UserDoes.2"));
  const std::string after = ReadFile("EXITINFO.BBS");
  ASSERT_EQ(after.size(), exitInfo_.size());
  EXPECT_EQ(static_cast<uint8_t>(after[Xi::StatusPage]), 5);
  EXPECT_EQ(after.substr(Xi::TimeStamp, 6), "\x05" "14:02");
  EXPECT_EQ(static_cast<uint8_t>(after[Xi::TimeLeft]), 1);
  EXPECT_FALSE(std::filesystem::exists(Dir() / "sys" / "RA2.LOG"));  // nothing to log
}

TEST_F(DoorSessionTest, RunTimeErrorIsLoggedAndTheRecordStillWrittenBack) {
  DoorStartup();
  clock.Set(1996, 3, 5, 14, 2, 7);  // the language fallback paused a second
  // These fields stand for an error caught at the entry point; the exit procedure reads them to
  // word the log line. Segment and offset are printed as four hex digits each, so 0xAB becomes
  // 00AB.
  ProgramEnd.ErrorCode = 2;
  ProgramEnd.ErrorSegment = 0x1234;
  ProgramEnd.ErrorOffset = 0xAB;
  ProgramEnd.ErrorKnown = true;
  DoorExitProc();
  EXPECT_EQ(ReadFile("sys/RA2.LOG"), "> 14:02:07  Runtime error 2 at 1234:00AB within door, back to the BBS.\r\n");
  EXPECT_EQ(ReadFile("EXITINFO.BBS").substr(Xi::TimeStamp, 6), "\x05" "14:02");
}

TEST_F(DoorSessionTest, MissingExitInfoEndsTheStartupAndNothingIsWritten) {
  // CONFIG.RA is still there, so the host is detected and the start-up fails only at the record.
  std::filesystem::remove(Dir() / "EXITINFO.BBS");
  EXPECT_EQ(HaltCode(DoorStartup), DoorExit::HostFilesUnusable);
  EXPECT_EQ(ScreenRowText(1), " \xFE Error opening EXITINFO.BBS! (READ)");
  // Planted after the failed start-up to show that the exit stops before it deletes the activity
  // file when no record was loaded.
  WriteFile("sys/UserDoes.2", "another run's\r\n");
  ProgramEnd.ExitCode = DoorExit::HostFilesUnusable;  // as the entry point noted the start-up's end
  DoorExitProc();
  EXPECT_EQ(ProgramEnd.ExitCode, DoorExit::HostFilesUnusable) << "the exit keeps the start-up's code";
  EXPECT_FALSE(std::filesystem::exists(Dir() / "EXITINFO.BBS"));
  EXPECT_TRUE(std::filesystem::exists(Dir() / "sys" / "UserDoes.2"));  // the sequence ended
}

TEST_F(DoorSessionTest, ExitBeforeTheSessionOnlyReturnsToTheStartDirectory) {
  // DoorStartup never ran, so the exit has only the directory noted by DoorUnitInit to go back to.
  std::filesystem::current_path(Dir() / "sys");
  DoorExitProc();
  EXPECT_EQ(std::filesystem::current_path(), Dir());
  EXPECT_EQ(ReadFile("EXITINFO.BBS"), exitInfo_);
}

TEST_F(DoorSessionTest, NoHostLeavesExitInfoUntouched) {
  std::filesystem::remove(Dir() / "CONFIG.RA");
  EXPECT_EQ(HaltCode(DoorStartup), DoorExit::NoHost);
  // The halt comes before the door is marked active, and the exit then leaves the record alone.
  EXPECT_FALSE(Session.DoorActive);
  DoorExitProc();
  EXPECT_EQ(ReadFile("EXITINFO.BBS"), exitInfo_);
}

TEST_F(DoorSessionTest, SingleNodeReadsTheDropFilesFromTheSystemDirectory) {
  // Without a multi_node line the flag stays zero, which makes this a single-node host.
  WriteFile("CONFIG.RA",
            BuildHostFile("config", FieldLine("version", 0x200) + TextLine("system_path", (Dir() / "sys").string())));
  // The new name is in lower case as well, so the lookup in the system directory must ignore case
  // too.
  std::filesystem::rename(Dir() / "EXITINFO.BBS", Dir() / "sys" / "exitinfo.bbs");
  DoorStartup();
  EXPECT_TRUE(Session.ExitInfoLoaded);
  EXPECT_EQ(Session.ComPort, 0);  // DORINFO1.DEF is not in the system directory
  // The activity file is written for multi-node hosts only.
  EXPECT_FALSE(std::filesystem::exists(Dir() / "sys" / "UserDoes.2"));
}

}  // namespace
