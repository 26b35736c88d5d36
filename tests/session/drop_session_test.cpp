// What a drop file puts into the session record, what the command line
// changes of it, and what goes back to the host at the end.
#include "session/startup/drop_session.h"

#include "session/command_line.h"
#include "session/exit_info_fields.h"
#include "session/session.h"
#include "support/kit_fixture.h"
#include "util/bytes.h"

namespace {

// Name only labels the case. File and Options are what the test puts into the kit's globals, and
// the remaining fields are the values expected after loading, so a new row has to keep this order.
struct RecordCase {
  const char* Name;
  DropFile File;
  DoorCommandLine Options;
  uint16_t Baud, Security, TimeLeft;
  uint8_t Node;
  bool Ansi, Avatar;
};
// GoogleTest finds this by its name and signature and uses it to show the parameter in a failure
// message; without it the struct would be printed as raw bytes.
void PrintTo(const RecordCase& c, std::ostream* os) { *os << c.Name; }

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

// Node 7 and 12 minutes differ from the 4 and 30 that Caller gives, so the result shows which
// source was used.
DoorCommandLine Overrides() {
  DoorCommandLine o;
  o.Node = 7;
  o.TimeLeft = 12;
  return o;
}

class DropSessionRecord : public KitTest, public ::testing::WithParamInterface<RecordCase> {};

TEST_P(DropSessionRecord, FillsTheFieldsTheKitReads) {
  const RecordCase& c = GetParam();
  // LoadDropFileSession takes no arguments, so both globals must be filled before the call.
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

// An Avatar caller is expected to have ANSI on as well. The baud field is a 16-bit word, so 115200
// is held at 65535; plain truncation would have left 49664.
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

class DropSessionWriteBack : public KitTest {};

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
  // The file says 30 minutes, so a write-back of this value would show up as a difference.
  SetWord(ExitImage(), Xi::TimeLeft, 1);
  WriteBackDropFile();
  EXPECT_EQ(ReadFile("DOOR32.SYS"), text);
}

}  // namespace
