// What a drop file puts into the session record, what the command line
// changes of it, and what goes back to the host at the end.
#include "spine/drop_session.h"

#include <filesystem>

#include "session/command_line.h"
#include "session/door_files.h"
#include "session/host_config.h"
#include "session/exit_info_fields.h"
#include "session/session.h"
#include "support/kit_fixture.h"
#include "util/bytes.h"

namespace {

// Rows fill this struct by position, so the field order here is the column order of the table
// below. File and Options are the input, and everything from Baud on is what the session must hold
// afterwards.
struct RecordCase {
  const char* Name;
  DropFile File;
  DoorCommandLine Options;
  uint16_t Baud, Security, TimeLeft;
  uint8_t Node;
  bool Ansi, Avatar;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// RecordCase. Without it a failing row would be printed as raw bytes.
void PrintTo(const RecordCase& c, std::ostream* os) { *os << c.Name; }

// Security 50, 30 minutes and node 4 come back as expected values in the table below, so a change
// here means changing those rows too.
DropFile Caller(DropGraphics graphics, uint32_t baud) {
  DropFile d;
  d.RealName = "John Smith";
  d.Alias = "Johnny";
  d.Location = "Springfield";
  d.Security = 50;
  d.MinutesLeft = 30;
  d.Node = 4;
  d.Baud = baud;
  d.Graphics = graphics;
  return d;
}

// Takes a plain function pointer, which a lambda converts to only if it captures nothing. That
// lets a table row set a few options inline and leave the others at their defaults.
DoorCommandLine With(void (*set)(DoorCommandLine&)) {
  DoorCommandLine o;
  set(o);
  return o;
}

// Both values differ from what Caller() sets (node 4, 30 minutes), so the row using them shows
// which source won. Security is left alone and must still come out as 50.
DoorCommandLine Overrides() {
  DoorCommandLine o;
  o.Node = 7;
  o.TimeLeft = 12;
  return o;
}

class DropSessionRecord : public KitTest, public ::testing::WithParamInterface<RecordCase> {};
class DropSessionWriteBack : public KitTest {};
class DropSessionNames : public KitTest {};

TEST_P(DropSessionRecord, FillsTheFieldsTheKitReads) {
  const RecordCase& c = GetParam();
  // Both inputs have to be in place before LoadDropFileSession(), which merges them into the exit
  // record and Session.
  DropSession.File = c.File;
  CommandLine = c.Options;
  LoadDropFileSession();
  EXPECT_EQ(GetString(ExitImage(), Xi::UserName, 35), "John Smith");
  EXPECT_EQ(GetString(ExitImage(), Xi::Handle, 35), "Johnny");
  EXPECT_EQ(GetString(ExitImage(), Xi::Location, 25), "Springfield");
  EXPECT_EQ(GetWord(ExitImage(), Xi::Baud), c.Baud);
  EXPECT_EQ(GetWord(ExitImage(), Xi::Security), c.Security);
  EXPECT_EQ(GetWord(ExitImage(), Xi::TimeLeft), c.TimeLeft);
  EXPECT_EQ(Session.NodeNumber, c.Node);
  EXPECT_EQ(Session.AnsiMode, c.Ansi);
  EXPECT_EQ(Session.AvatarMode, c.Avatar);
  EXPECT_TRUE(Session.ExitInfoLoaded);
}

// The numbers after the options are baud, security, minutes and node, then the ANSI and AVATAR
// flags. An AVATAR caller is expected to have ANSI on as well. The record's baud is a 16-bit word,
// so 115200 must be held at 65535; plain truncation would give 49664.
INSTANTIATE_TEST_SUITE_P(
    Drops, DropSessionRecord,
    ::testing::Values(
        RecordCase{"Ansi", Caller(DropGraphics::Ansi, 38400), {}, 38400, 50, 30, 4, true, false},
        RecordCase{"Avatar", Caller(DropGraphics::Avatar, 19200), {}, 19200, 50, 30, 4, true, true},
        RecordCase{"Ascii", Caller(DropGraphics::Ascii, 2400), {}, 2400, 50, 30, 4, false, false},
        // A telnet host often writes 0; the record's 0 would mean local.
        RecordCase{"BaudZeroStaysRemote", Caller(DropGraphics::Ansi, 0), {}, 38400, 50, 30, 4, true, false},
        RecordCase{"BaudPastAWord", Caller(DropGraphics::Ansi, 115200), {}, 65535, 50, 30, 4, true, false},
        RecordCase{"CommandLineWins", Caller(DropGraphics::Ansi, 38400), Overrides(), 38400, 50, 12, 7, true,
                   false}));

// A drop file can hold any byte; what lands in the session (and from there
// on both screens, in the result file and the log) holds no control code.
TEST_F(DropSessionNames, ControlBytesOfTheCallersNamesBecomeQuestionMarks) {
  DropFile d = Caller(DropGraphics::Ansi, 38400);
  d.RealName = "John\x1b[2JSmith";
  // The bell and the 0x81 sit side by side to mark the limit of the filter: the first is a control
  // code and is replaced, the second is a high byte and must survive.
  d.Alias = "X\x1b]2;PWNED-TITLE\a\x81";
  d.Location = "Town\r\nFake\x7f";
  DropSession.File = d;
  LoadDropFileSession();
  EXPECT_EQ(GetString(ExitImage(), Xi::UserName, 35), "John?[2JSmith");
  EXPECT_EQ(GetString(ExitImage(), Xi::Handle, 35), "X?]2;PWNED-TITLE?\x81");
  // Replacement is byte for byte, so CR and LF give two question marks and the text keeps its
  // length. 0x7f counts as a control code too.
  EXPECT_EQ(GetString(ExitImage(), Xi::Location, 25), "Town??Fake?");
}

TEST_F(DropSessionWriteBack, DoorSysGetsTheCallsEndAndNothingElse) {
  std::string text;
  for (int n = 1; n <= 52; ++n) text += "line " + std::to_string(n) + (n == 30 ? "\n" : "\r\n");
  WriteFile("DOOR.SYS", text);
  DropSession.File.Kind = DropKind::DoorSys;
  DropSession.File.Path = "DOOR.SYS";
  DropSession.File.Text = text;  // as read, line ends and all
  SetWord(ExitImage(), Xi::Security, 20);
  SetWord(ExitImage(), Xi::TimeLeft, 9);
  WriteBackDropFile();
  std::string expected;
  for (int n = 1; n <= 52; ++n) {
    const std::string value = n == 15 ? "20" : n == 18 ? "540" : n == 19 ? "9" : "line " + std::to_string(n);
    expected += value + (n == 30 ? "\n" : "\r\n");
  }
  EXPECT_EQ(ReadFile("DOOR.SYS"), expected);
}

TEST_F(DropSessionWriteBack, OtherDropFilesAreNeverWritten) {
  const std::string text = "2\r\n3\r\n38400\r\nBBS\r\n1\r\nJohn Smith\r\nJohn\r\n50\r\n30\r\n1\r\n1\r\n";
  WriteFile("DOOR32.SYS", text);
  DropSession.File.Kind = DropKind::Door32;
  DropSession.File.Path = "DOOR32.SYS";
  // The file says 30 minutes on its ninth line, so a write-back would have a different value to
  // put there and would show up in the comparison.
  SetWord(ExitImage(), Xi::TimeLeft, 1);
  WriteBackDropFile();
  EXPECT_EQ(ReadFile("DOOR32.SYS"), text);
}

// Hosts start their doors in a directory of their own (the BBS's, one
// shared by all nodes); the node directory is the drop file's, and a host
// that appends the node writes it into node<N>/ below the working one.
class DropSessionPlace : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    OpenSession({.open = false, .startDir = Dir().string(), .exitInfoPath = (Dir() / "EXITINFO.BBS").string()});
    // node5 exists for every case, even the one that puts no drop file in it. There the fallback
    // to the working directory is caused by the missing file, not by a missing directory.
    std::filesystem::create_directories(Dir() / "node5");
    std::filesystem::create_directories(Dir() / "elsewhere");
  }
  // The node goes on the eleventh and last line.
  void WriteDoor32(const std::string& at, int node) {
    WriteFile(at, "2\r\n-1\r\n38400\r\nBBS\r\n1\r\nJohn Smith\r\nJohn\r\n50\r\n30\r\n1\r\n" + std::to_string(node) + "\r\n");
  }
};

TEST_F(DropSessionPlace, TheNodeDirectoryIsTheDropFilesAndTheLogGoesThere) {
  const struct {
    const char* Name;
    std::vector<std::pair<std::string, int>> Files;  // drop files and their nodes
    DoorCommandLine Options;
    // Both are relative to the test directory. NodeDir is empty for the directory itself and
    // otherwise ends in a slash, because the log's name is appended straight to it.
    std::string Found, NodeDir;
  } cases[] = {
      {"in the working directory", {{"DOOR32.SYS", 1}}, {}, "DOOR32.SYS", ""},
      {"-D elsewhere", {{"DOOR32.SYS", 1}, {"elsewhere/door32.sys", 2}},
       With([](DoorCommandLine& o) { o.DropPath = "elsewhere/door32.sys"; }), "elsewhere/door32.sys", "elsewhere/"},
      {"-D a directory", {{"elsewhere/DOOR32.SYS", 2}}, With([](DoorCommandLine& o) { o.DropPath = "elsewhere"; }),
       "elsewhere/DOOR32.SYS", "elsewhere/"},
      {"appended node, node<N>/ first", {{"DOOR32.SYS", 1}, {"node5/DOOR32.SYS", 5}},
       With([](DoorCommandLine& o) { o.Node = 5, o.NodeAppended = true; }), "node5/DOOR32.SYS", "node5/"},
      {"appended node, none in node<N>/", {{"DOOR32.SYS", 1}},
       With([](DoorCommandLine& o) { o.Node = 5, o.NodeAppended = true; }), "DOOR32.SYS", ""},
      {"-N alone looks in no node<N>/", {{"DOOR32.SYS", 1}, {"node5/DOOR32.SYS", 5}},
       With([](DoorCommandLine& o) { o.Node = 5; }), "DOOR32.SYS", ""},
  };
  for (const auto& c : cases) {
    for (const auto& [file, node] : c.Files) WriteDoor32(file, node);
    CommandLine = c.Options;
    // An assert, since the checks below mean nothing without a file found. It leaves the test at
    // once, skipping the removal at the end of the loop.
    ASSERT_TRUE(FindDropFileHost()) << c.Name;
    const std::string dir = Dir().string() + "/";
    // The stored path may be relative or absolute, so both sides are made absolute and normalised
    // before they are compared.
    EXPECT_EQ(std::filesystem::absolute(DropSession.File.Path).lexically_normal(),
              std::filesystem::path(dir + c.Found).lexically_normal())
        << c.Name;
    EXPECT_EQ(Session.WorkDir, dir + c.NodeDir) << c.Name;
    EXPECT_EQ(Host.LogFile, dir + c.NodeDir + "TALV.LOG") << c.Name;
    // The cases share one directory, and a drop file left behind could be found by the next case
    // in place of its own.
    for (const auto& [file, node] : c.Files) std::filesystem::remove(Dir() / file);
  }
}

TEST_F(DropSessionPlace, ADoorsOwnRelativeFileIsBesideTheProgramUnderAnotherHost) {
  Session.ProgramDir = "/srv/doors/quiz/";
  const struct {
    // Only under HostDropFile is a relative name joined to ProgramDir. Rooted names pass through
    // unchanged, with a DOS drive path counted as rooted, and so does a relative name under
    // HostRemoteAccess.
    uint8_t Host;
    const char* Name;
    const char* Opened;
  } cases[] = {
      {HostDropFile, "RESULT.TXT", "/srv/doors/quiz/RESULT.TXT"},
      {HostDropFile, "data/RESULT.TXT", "/srv/doors/quiz/data/RESULT.TXT"},
      {HostDropFile, "/var/quiz/RESULT.TXT", "/var/quiz/RESULT.TXT"},
      {HostDropFile, "C:\\QUIZ\\RESULT.TXT", "C:\\QUIZ\\RESULT.TXT"},
      {HostRemoteAccess, "RESULT.TXT", "RESULT.TXT"},
  };
  for (const auto& c : cases) {
    Session.HostState = c.Host;
    EXPECT_EQ(DoorFilePath(c.Name), c.Opened) << c.Name;
  }
  Session.HostState = HostRemoteAccess;
  // Under this host DoorFilePath() leaves the name bare, while the shown path spells out the
  // working directory.
  EXPECT_EQ(DoorFileShownPath("RESULT.TXT"), Dir().string() + "/RESULT.TXT");
}

// No BBS: a caller of the door's own, on a node no other such door holds,
// the log beside the program, nothing of any host read.
TEST_F(DropSessionPlace, ADoorWithNoBbsServesACallerOfItsOwnOnAFreeNode) {
  WriteDoor32("DOOR32.SYS", 9);  // a host's file left in the directory is not read
  const std::string monitors = (Dir() / "monitors").string();
  std::filesystem::create_directory(monitors);
  std::filesystem::permissions(monitors, std::filesystem::perms::owner_all);
  // Node claims are kept apart from those of other doors on the machine by a directory of the
  // test's own. It must be set before the first session opens, or the expected nodes 1 and 2 would
  // depend on what else is running.
  setenv("DOOR_MONITOR_DIR", monitors.c_str(), 1);
  // Differs from the working directory, so the log check below can tell the two apart.
  Session.ProgramDir = (Dir() / "elsewhere").string() + "/";
  // The order of the rows matters: the first takes node 1 and still holds it when the second asks,
  // which therefore gets 2. The third names its node and gets 7. Guest and 60 minutes are what a
  // caller gets when the options give neither.
  const struct {
    DoorCommandLine Options;
    const char* Name;
    uint16_t Minutes;
    uint8_t Node;
  } cases[] = {
      {With([](DoorCommandLine& o) { o.Standalone = true; }), "Guest", 60, 1},
      // The first call still runs: the next free node.
      {With([](DoorCommandLine& o) {
         o.Standalone = true;
         o.Name = "Zapf Dingbat";
         o.TimeLeft = 5;
       }),
       "Zapf Dingbat", 5, 2},
      {With([](DoorCommandLine& o) {
         o.Standalone = true;
         o.Node = 7;
       }),
       "Guest", 60, 7},
  };
  for (const auto& c : cases) {
    CommandLine = c.Options;
    OpenStandaloneSession();
    LoadDropFileSession();
    EXPECT_EQ(GetString(ExitImage(), Xi::UserName, 35), c.Name);
    EXPECT_EQ(GetWord(ExitImage(), Xi::TimeLeft), c.Minutes);
    EXPECT_EQ(Session.NodeNumber, c.Node) << c.Name;
    EXPECT_EQ(Session.HostState, HostDropFile);
    EXPECT_EQ(Host.LogFile, Session.ProgramDir + "TALV.LOG");
    // 9 is the node in the leftover DOOR32.SYS and is expected by no row, so seeing it here would
    // mean the file had been read.
    EXPECT_NE(DropSession.File.Node, 9) << "the host's DOOR32.SYS was read";
  }
  // The environment belongs to the whole process, so later tests would otherwise inherit this
  // test's directory.
  unsetenv("DOOR_MONITOR_DIR");
}

}  // namespace
