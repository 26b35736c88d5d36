/*
 * Checks how a door's command line becomes a program with arguments, and what running that program
 * does to the session. The expansion tests look only at the ExpandedCommand; the run tests start
 * real shell scripts in the test directory and read back the files they leave. Around a run the
 * session record goes out to EXITINFO.BBS and is read in again, the line is released unless the
 * command keeps it, and time, status page and directory are restored. A recurring rule is that
 * words are split before codes are expanded, so a caller's name can neither add arguments nor
 * choose the program.
 */
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include "input/keys.h"
#include "platform/line/fossil_driver.h"
#include "platform/pc/screen.h"
#include "serial/fossil.h"
#include "supervise/external.h"
#include "supervise/status_line.h"
#include "supervise/supervise_fixture.h"
#include "supervise/time_account.h"

namespace {

using namespace supervise_tests;

using Words = std::vector<std::string>;

// These tests only expand text; no program is started.
class ExpandTest : public SupervisedTest {
 protected:
  void Name(const std::string& name) { SetString(ExitImage(), Xi::UserName, 35, name); }
};

TEST_F(ExpandTest, ProgramAndWordsSplitBeforeTheCodesExpand) {
  ScopedEnv comspec("COMSPEC", "/bin/sh");
  ExpandedCommand c = ExpandCommandLine("*C /C DIR");
  EXPECT_EQ(c.Program, "/bin/sh");
  EXPECT_EQ(c.Args, (Words{"/C", "DIR"}));
  // Runs of blanks, also at either end, separate words but make no empty ones.
  c = ExpandCommandLine("   prog   one  two ");
  EXPECT_EQ(c.Program, "prog");
  EXPECT_EQ(c.Args, (Words{"one", "two"}));
  EXPECT_TRUE(c.KeepChat);
  EXPECT_FALSE(c.KeepPort);
}

TEST_F(ExpandTest, FirstAndLastName) {
  Name("JOHN SMITH");
  EXPECT_EQ(ExpandCommandLine("prog *F *L").Args, (Words{"JOHN", "SMITH"}));
  Name("MADONNA");
  // A name of one word serves as both the first and the last name, so neither argument is empty.
  EXPECT_EQ(ExpandCommandLine("prog *F *L").Args, (Words{"MADONNA", "MADONNA"}));
  Name("MARY ANN SMITH");  // the rest of the name stays one word
  EXPECT_EQ(ExpandCommandLine("prog *f *l").Args, (Words{"MARY", "ANN SMITH"}));
}

TEST_F(ExpandTest, EveryCodeOfTheTable) {
  ScopedEnv comspec("COMSPEC", "/bin/sh");
  SetWord(ExitImage(), Xi::Baud, 2400);
  SetWord(ExitImage(), Xi::TimeLeft, 42);
  SetInteger(ExitImage(), Xi::UserRecord, 17);
  Session.NodeNumber = 4;
  Session.ComPort = 2;
  Session.AnsiMode = true;
  // The codes and the expected words stand in the same order, so *G gives 1 for an ANSI caller and
  // *R gives 17, the user record.
  EXPECT_EQ(ExpandCommandLine("p *B *C *G *N *P *R *T").Args, (Words{"2400", "/bin/sh", "1", "4", "2", "17", "42"}));
  Session.AnsiMode = false;
  SetInteger(ExitImage(), Xi::UserRecord, -3);
  // Lower-case codes work too, and a negative record number becomes 0.
  EXPECT_EQ(ExpandCommandLine("p *g *r").Args, (Words{"0", "0"}));
  // These codes expand to nothing: "x*Mx" closes up to "xx", "*!*0*1y" leaves "y", and "*a*d"
  // leaves no word at all.
  EXPECT_EQ(ExpandCommandLine("p x*Mx *!*0*1y *a*d").Args, (Words{"xx", "y"}));
}

TEST_F(ExpandTest, AsterisksThatAreNoCodeStay) {
  ScopedEnv comspec("COMSPEC", "/bin/sh");
  // In "**C" the first asterisk is followed by no code letter and stays; the second one then
  // starts *C.
  EXPECT_EQ(ExpandCommandLine("p **C *U *x * a* *c").Args, (Words{"*/bin/sh", "*U", "*x", "*", "a*", "/bin/sh"}));
}

TEST_F(ExpandTest, OptionCodesAreNoWords) {
  // The leading *H is an option and not the program, so "prog" is still found as the first real
  // word.
  ExpandedCommand c = ExpandCommandLine("*H prog *H arg *#");
  EXPECT_EQ(c.Program, "prog");
  EXPECT_EQ(c.Args, (Words{"arg"}));
  EXPECT_TRUE(c.KeepPort);
  EXPECT_FALSE(c.KeepChat);
  // Codes written together leave an empty word, which is dropped and not passed on as an argument.
  c = ExpandCommandLine("prog *h*M");
  EXPECT_TRUE(c.KeepPort);
  EXPECT_TRUE(c.Args.empty());
}

TEST_F(ExpandTest, CallerDataNeverPicksTheProgramNorSplitsArguments) {
  Name("X; touch pwned");
  // The last name here is "touch pwned", blank included. It arrives as one argument because the
  // command was split before the name was put in.
  ExpandedCommand c = ExpandCommandLine("*F *F *L");
  EXPECT_EQ(c.Program, "*F");  // a program named by the caller is no program
  EXPECT_EQ(c.Args, (Words{"X;", "touch pwned"}));
  SetWord(ExitImage(), Xi::TimeLeft, 9);
  // Codes holding session data stay as typed in the program's name; *C is the one that may supply
  // it.
  EXPECT_EQ(ExpandCommandLine("door*T.sh").Program, "door*T.sh");
  Name("");  // an empty name keeps its place among the arguments
  // Unlike a word made only of option codes, a name that expands to nothing is still an argument.
  // Dropping it would move "last" into the first place.
  EXPECT_EQ(ExpandCommandLine("prog *F last").Args, (Words{"", "last"}));
}

TEST_F(ExpandTest, ComspecIsOneProgramFile) {
  {
    ScopedEnv comspec("COMSPEC", "/opt/my shell");
    // The path keeps its blank as part of the file name, and the *M joined to *C vanishes.
    ExpandedCommand c = ExpandCommandLine("*C*M /C DIR");
    EXPECT_EQ(c.Program, "/opt/my shell");
    EXPECT_EQ(c.Args, (Words{"/C", "DIR"}));
  }
  {
    ScopedEnv comspec("COMSPEC", nullptr);
    // With COMSPEC unset the program is empty; "/C" must not move up into its place.
    EXPECT_EQ(ExpandCommandLine("*C /C DIR").Program, "");
    EXPECT_EQ(ExpandCommandLine("*C*M").Program, "");
  }
  {
    // The path is 43 characters long, so the final "/sh" is cut off.
    ScopedEnv comspec("COMSPEC", "/a/very/long/path/to/a/command/processor/sh");
    EXPECT_EQ(ExpandCommandLine("*C").Program, "/a/very/long/path/to/a/command/processor");  // 40 characters
  }
}

class RunExternalTest : public SupervisedTest {};

TEST_F(RunExternalTest, RunsTheProgramWithItsExpandedWords) {
  ScopedEnv comspec("COMSPEC", "/bin/sh");
  SetString(ExitImage(), Xi::UserName, 35, "JOHN SMITH");
  // The recorder is a script that writes down its arguments, so the test sees what a real program
  // received and not only what was expanded.
  const std::string rec = MakeRecorder();
  RunExternal(rec + " *F *L **C *c *U");
  EXPECT_EQ(RecordedArgs(), (Words{"JOHN", "SMITH", "*/bin/sh", "/bin/sh", "*U"}));
}

TEST_F(RunExternalTest, ComspecRunsWithTheParameterText) {
  const std::string rec = MakeRecorder();
  // The recorder takes the shell's place here, so its path must fit into the 40 characters that *C
  // keeps.
  ScopedEnv comspec("COMSPEC", rec.c_str());
  RunExternal("*C /C DIR");
  EXPECT_EQ(RecordedArgs(), (Words{"/C", "DIR"}));
}

TEST_F(RunExternalTest, ACallersNameRunsNothingButTheIntendedProgram) {
  // Each name holds a form that a shell would act on: a semicolon, a $( ) substitution, or
  // backquotes with a pipe. None may create the file "pwned".
  for (const char* name : {"X; touch pwned", "$(touch pwned)", "`touch pwned`|x"}) {
    SetString(ExitImage(), Xi::UserName, 35, name);
    const std::string rec = MakeRecorder();
    RunExternal(rec + " *F *L");
    // The program's word stays the literal "*L", so this command must start nothing.
    RunExternal("*L *F");
    EXPECT_TRUE(RecorderRan()) << name;
    EXPECT_FALSE(std::filesystem::exists(Dir() / "pwned")) << name;
    EXPECT_FALSE(std::filesystem::exists(Dir() / "touch pwned")) << name;
    // Otherwise the next round's RecorderRan would be satisfied by this round's file.
    std::filesystem::remove(Dir() / "argv.txt");
  }
  SetString(ExitImage(), Xi::UserName, 35, "X; touch pwned");
  const std::string rec = MakeRecorder();
  RunExternal(rec + " *F *L");
  EXPECT_EQ(RecordedArgs(), (Words{"X;", "touch pwned"}));
}

TEST_F(RunExternalTest, AMissingProgramCarriesOn) {
  SetStatusPage(2);
  const std::string cwd = std::filesystem::current_path();
  // A program that cannot be started and an empty command both return normally, with the page, the
  // clock and the directory as they were.
  RunExternal((Dir() / "no-such-program").string() + " arg");
  RunExternal("");
  EXPECT_EQ(StatusPage(), 2);
  EXPECT_FALSE(Timing.TimeFrozen);
  EXPECT_EQ(std::filesystem::current_path().string(), cwd);
}

TEST_F(RunExternalTest, RunsInTheStartDirectoryAndComesBack) {
  std::filesystem::create_directory(Dir() / "start");
  std::filesystem::create_directory(Dir() / "work");
  Session.StartDir = (Dir() / "start").string();
  std::filesystem::current_path(Dir() / "work");
  // The script writes to an absolute path, so the result is found whatever directory it ran in.
  const std::string prog = MakeProgram("pwd.sh", "pwd > '" + (Dir() / "pwd.txt").string() + "'\n");
  RunExternal(prog);
  EXPECT_EQ(ReadFile("pwd.txt"), (Dir() / "start").string() + "\n");
  EXPECT_EQ(std::filesystem::current_path(), Dir() / "work");
}

TEST_F(RunExternalTest, AMissingStartDirectoryIsARunError) {
  Session.StartDir = (Dir() / "gone").string();
  // With no directory to run in, the call ends in a run error and does not start the program
  // somewhere else.
  EXPECT_THROW(RunExternal(MakeRecorder()), RunErrorRequest);
}

// A byte of EXITINFO.BBS as a program sees it, and a program that writes one.
std::string PokeExitInfo(size_t offset, const std::string& octalBytes) {
  // Gives a shell line that overwrites single bytes in place: seek counts bytes because bs is 1,
  // and notrunc keeps the rest of the record. The bytes are octal with the low one first, so
  // \005\000 is the word 5 and \012\000 is 10. The file name is relative, so the program must run
  // in the record's directory.
  return "printf '" + octalBytes + "' | dd of=EXITINFO.BBS bs=1 seek=" + std::to_string(offset) +
         " conv=notrunc status=none\n";
}

TEST_F(RunExternalTest, TheProgramSeesTheSessionAndMayChangeIt) {
  SetWord(ExitImage(), Xi::TimeLeft, 30);
  SetWord(ExitImage(), Xi::Security, 100);
  SetStatusPage(3);
  // The script first saves the page and the minutes it finds and only then changes the record, so
  // one run tests both directions.
  const std::string prog = MakeProgram(
      "door.sh", "od -An -tu1 -j" + std::to_string(Xi::StatusPage) + " -N1 EXITINFO.BBS | tr -d ' ' > page.txt\n" +
                     "od -An -tu2 -j" + std::to_string(Xi::TimeLeft) + " -N2 EXITINFO.BBS | tr -d ' ' > left.txt\n" +
                     PokeExitInfo(Xi::TimeLeft, "\\005\\000") + PokeExitInfo(Xi::Security, "\\012\\000"));
  RunExternal(prog);
  EXPECT_EQ(ReadFile("page.txt"), "3\n");  // written before the status rows went
  EXPECT_EQ(ReadFile("left.txt"), "30\n");
  EXPECT_EQ(GetWord(ExitImage(), Xi::TimeLeft), 5);
  EXPECT_EQ(GetWord(ExitImage(), Xi::Security), 10);
  EXPECT_EQ(StatusPage(), 3);
  EXPECT_EQ(Crt.WinBottom, 23);
}

TEST_F(RunExternalTest, ShorterTimeLeftFromTheProgramShortensTheCall) {
  SetWord(ExitImage(), Xi::TimeLeft, 30);
  RunExternal(MakeProgram("cut.sh", PokeExitInfo(Xi::TimeLeft, "\\002\\000")));
  ASSERT_EQ(GetWord(ExitImage(), Xi::TimeLeft), 2);
  clock.AdvanceTicks(TicksPerMinute);
  CheckTime();
  EXPECT_EQ(GetWord(ExitImage(), Xi::TimeLeft), 1);
  clock.AdvanceTicks(TicksPerMinute);
  // Of the two minutes the program left, the second ends here, and with it the call.
  EXPECT_EQ(EndCode(CheckTime), 0);
}

TEST_F(RunExternalTest, WantsChatIsClearedOnlyByTheHashCode) {
  const std::string rec = MakeRecorder();
  SetByte(ExitImage(), Xi::WantsChat, 1);
  RunExternal(rec + " *#");
  EXPECT_EQ(GetByte(ExitImage(), Xi::WantsChat), 0);
  EXPECT_TRUE(RecordedArgs().empty());

  SetByte(ExitImage(), Xi::WantsChat, 1);
  RunExternal(rec);
  EXPECT_EQ(GetByte(ExitImage(), Xi::WantsChat), 1);

  const std::string set = MakeProgram("chat.sh", PokeExitInfo(Xi::WantsChat, "\\001"));
  SetByte(ExitImage(), Xi::WantsChat, 0);
  RunExternal(set);
  EXPECT_EQ(GetByte(ExitImage(), Xi::WantsChat), 1);  // whatever the program left
  // The program sets the flag during its run and it still ends as 0, so the clearing has to come
  // after the record is read back.
  RunExternal(set + " *#");
  EXPECT_EQ(GetByte(ExitImage(), Xi::WantsChat), 0);
}

TEST_F(RunExternalTest, ThePortIsReleasedUnlessTheHCodeKeepsIt) {
  const std::string rec = MakeRecorder();
  RunExternal(rec + " *H");
  // With *H the line is not released even once; the plain run below releases it exactly once.
  EXPECT_EQ(line.Deinits, 0);
  EXPECT_TRUE(RecordedArgs().empty());
  RunExternal(rec);
  EXPECT_EQ(line.Deinits, 1);
  ASSERT_FALSE(line.Calls.empty());
  EXPECT_EQ(line.Calls.back(), "04h 0");  // opened again afterwards
}

// A line that hands the program a descriptor of its own, and lets a set
// time pass while the line is released (the program's run).
class HandOverLine final : public FossilDriver {
 public:
  HandOverLine(FakeLine& inner, FakeClock& clock) : inner_(inner), clock_(clock) {}
  uint16_t Init(uint16_t p) override { return inner_.Init(p); }
  void Deinit(uint16_t p) override {
    // The line is released just before the program runs, so moving the clock here stands for the
    // program's running time. A command with *H does not come through here and would take no time.
    clock_.Advance(RunMs);
    inner_.Deinit(p);
  }
  uint16_t Status(uint16_t p) override { return inner_.Status(p); }
  void Transmit(uint16_t p, uint8_t c) override { inner_.Transmit(p, c); }
  uint8_t Receive(uint16_t p) override { return inner_.Receive(p); }
  void SetDtr(uint16_t p, bool r) override { inner_.SetDtr(p, r); }
  void PurgeOutput(uint16_t p) override { inner_.PurgeOutput(p); }
  void SetBreak(uint16_t p, bool on) override { inner_.SetBreak(p, on); }
  // The same descriptor for any port; -1 stands for none.
  int LineDescriptor(uint16_t) const override { return Fd; }

  int Fd = -1;
  int64_t RunMs = 0;

 private:
  FakeLine& inner_;
  FakeClock& clock_;
};

TEST_F(RunExternalTest, TheProgramInheritsTheLineDescriptorWithOrWithoutH) {
  int fds[2];
  // Both ends are marked close-on-exec, so the script can write to its end only if the run hands
  // that descriptor over on purpose.
  ASSERT_EQ(pipe2(fds, O_CLOEXEC), 0);
  HandOverLine handOver(line, clock);
  handOver.Fd = fds[1];
  InstallFossilDriver(&handOver);
  const std::string prog = MakeProgram("talk.sh", "printf \"$1\" >&" + std::to_string(fds[1]) + "\n");
  RunExternal(prog + " one");
  RunExternal(prog + " two *H");
  // With the write end closed, the read below returns at once even if no script wrote anything.
  close(fds[1]);
  char buf[16] = {};
  // Three bytes from each run: "one" without *H and "two" with it.
  EXPECT_EQ(read(fds[0], buf, sizeof buf), 6);
  EXPECT_STREQ(buf, "onetwo");
  close(fds[0]);
  // The wrapper is a local object, so the fixture's line must be installed again before it goes
  // out of scope.
  InstallFossilDriver(&line);
}

// On the door's own line driver: what the door sent before a program that
// keeps the line (and writes to it) reaches the caller first.
TEST_F(RunExternalTest, WithTheHCodeTheDoorsOutputGoesOutBeforeTheProgramsOwn) {
  int pair[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair), 0);
  ScopedEnv com1("FOSSIL_COM1", ("fd:" + std::to_string(pair[0])).c_str());
  // Without an installed driver the door uses its own, which takes one end of the socket pair from
  // FOSSIL_COM1. The other end plays the caller.
  InstallFossilDriver(nullptr);
  StartFossil();
  ASSERT_TRUE(CarrierDetected());
  const std::string prog = MakeProgram("talk.sh", "printf child >&" + std::to_string(pair[0]) + "\n");
  SendString("door ");
  RunExternal(prog + " *H");
  TheFossilDriver().Flush(0);
  DoneFossil();
  InstallFossilDriver(&line);
  // Missing output then fails the comparison below; a blocking read could hang the test.
  fcntl(pair[1], F_SETFL, O_NONBLOCK);
  char buf[64] = {};
  const ssize_t got = read(pair[1], buf, sizeof buf - 1);
  EXPECT_EQ(std::string(buf, got > 0 ? static_cast<size_t>(got) : 0), "door child");
  close(pair[0]);
  close(pair[1]);
}

TEST_F(RunExternalTest, AFiveMinuteProgramCostsNoTimeAndNoIdleTime) {
  HandOverLine handOver(line, clock);
  handOver.RunMs = 5 * 60 * 1000;
  InstallFossilDriver(&handOver);
  SetWord(ExitImage(), Xi::TimeLeft, 30);
  CheckTime();  // the tick accounting is running
  // Both counters start at values other than zero, so the checks can tell them apart: the part of
  // a minute already used must be kept, while the idle time must begin anew.
  Timing.ChargeTicks = 1000;
  Keys.IdleTicks = 500;
  RunExternal(MakeRecorder());
  EXPECT_EQ(Timing.ChargeTicks, 1000);
  EXPECT_EQ(Keys.IdleTicks, 0);
  EXPECT_EQ(Keys.IdleMark, 0);
  EXPECT_FALSE(Timing.TimeFrozen);
  // The first check after the run must not charge the program's five minutes late.
  CheckTime();
  EXPECT_EQ(GetWord(ExitImage(), Xi::TimeLeft), 30);
  InstallFossilDriver(&line);
}

TEST_F(RunExternalTest, TimeStaysFrozenWhenItWasFrozenBefore) {
  // The freeze was set before the run, so the run must not lift it when it finishes.
  Timing.TimeFrozen = true;
  RunExternal(MakeRecorder());
  EXPECT_TRUE(Timing.TimeFrozen);
}

}  // namespace
