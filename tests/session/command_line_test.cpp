// The door's command line: the spellings sysops type, and the words it
// refuses.
#include "session/command_line.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "platform/base/reset_registry.h"
#include "support/door_process.h"

namespace {

// Starts from a default object and lets the caller change it, so a table row names only the fields
// its arguments should set; all the others must keep their defaults. The parameter is a plain
// function pointer, so the lambdas passed here cannot capture anything.
DoorCommandLine With(void (*set)(DoorCommandLine&)) {
  DoorCommandLine o;
  set(o);
  return o;
}

// Compares field by field, so a failure names the option that differs, followed by the arguments
// that led to it. A field added to DoorCommandLine is checked by the tables only once it has a
// line here.
void ExpectSame(const DoorCommandLine& got, const DoorCommandLine& want, const std::string& line) {
  EXPECT_EQ(got.DropPath, want.DropPath) << line;
  EXPECT_EQ(got.Node, want.Node) << line;
  EXPECT_EQ(got.NodeAppended, want.NodeAppended) << line;
  EXPECT_EQ(got.Socket, want.Socket) << line;
  EXPECT_EQ(got.AppendedSocket, want.AppendedSocket) << line;
  EXPECT_EQ(got.Connect, want.Connect) << line;
  EXPECT_EQ(got.Raw, want.Raw) << line;
  EXPECT_EQ(got.Telnet, want.Telnet) << line;
  EXPECT_EQ(got.Local, want.Local) << line;
  EXPECT_EQ(got.TimeLeft, want.TimeLeft) << line;
  EXPECT_EQ(got.LogPath, want.LogPath) << line;
  EXPECT_EQ(got.Help, want.Help) << line;
  EXPECT_EQ(got.Version, want.Version) << line;
  EXPECT_EQ(got.Standalone, want.Standalone) << line;
  EXPECT_EQ(got.Name, want.Name) << line;
  EXPECT_EQ(got.Utf8, want.Utf8) << line;
}

// Puts each word in brackets, so empty words and words with spaces stay visible in a failure:
// "-SOCKET" with an empty value prints as [-SOCKET][].
std::string Joined(const std::vector<std::string>& args) {
  std::string s;
  for (const auto& a : args) s += "[" + a + "]";
  return s;
}

TEST(CommandLine, UnderstandsEverySpelling) {
  struct Case {
    std::vector<std::string> Args;
    DoorCommandLine Expected;
  };
  // Options match in either letter case, with the value attached or in the next word. A slash is
  // ambiguous because paths begin with it too: "/d" and "/N255" are options, but "/dev" and "/N3x"
  // are taken whole as the drop path. A dash leaves no such doubt, so "-dnode1" is option D with
  // the value node1.
  const Case cases[] = {
      {{}, {}},
      {{"-D", "/x/door32.sys"}, With([](DoorCommandLine& o) { o.DropPath = "/x/door32.sys"; })},
      {{"-D/x/door32.sys"}, With([](DoorCommandLine& o) { o.DropPath = "/x/door32.sys"; })},
      {{"/d", "/x"}, With([](DoorCommandLine& o) { o.DropPath = "/x"; })},
      {{"-dnode1"}, With([](DoorCommandLine& o) { o.DropPath = "node1"; })},
      // A bare word is the drop file, an absolute path too.
      {{"/srv/bbs/node1/door32.sys"}, With([](DoorCommandLine& o) { o.DropPath = "/srv/bbs/node1/door32.sys"; })},
      {{"/dev"}, With([](DoorCommandLine& o) { o.DropPath = "/dev"; })},
      {{"/N3x"}, With([](DoorCommandLine& o) { o.DropPath = "/N3x"; })},
      {{"DOOR.SYS", "-n", "7"}, With([](DoorCommandLine& o) {
         // The bare word is taken as the path even though an option follows it.
         o.DropPath = "DOOR.SYS";
         o.Node = 7;
       })},
      {{"-N3"}, With([](DoorCommandLine& o) { o.Node = 3; })},
      {{"/N255"}, With([](DoorCommandLine& o) { o.Node = 255; })},
      {{"-N", "1"}, With([](DoorCommandLine& o) { o.Node = 1; })},
      {{"-SOCKET", "0"}, With([](DoorCommandLine& o) { o.Socket = 0; })},
      {{"-socket5"}, With([](DoorCommandLine& o) { o.Socket = 5; })},
      {{"/Handle", "65535"}, With([](DoorCommandLine& o) { o.Socket = 65535; })},
      {{"-HANDLE12"}, With([](DoorCommandLine& o) { o.Socket = 12; })},
      {{"-RAW", "-l"}, With([](DoorCommandLine& o) {
         o.Raw = true;
         o.Local = true;
       })},
      {{"/raw", "/L"}, With([](DoorCommandLine& o) {
         o.Raw = true;
         o.Local = true;
       })},
      {{"-TIMELEFT", "1440"}, With([](DoorCommandLine& o) { o.TimeLeft = 1440; })},
      {{"-timeleft1"}, With([](DoorCommandLine& o) { o.TimeLeft = 1; })},
      // LOG is not L with "OG" attached.
      {{"-LOG", "door.log"}, With([](DoorCommandLine& o) { o.LogPath = "door.log"; })},
      {{"-LOG/var/log/door.log"}, With([](DoorCommandLine& o) { o.LogPath = "/var/log/door.log"; })},
      {{"/log", "x.log"}, With([](DoorCommandLine& o) { o.LogPath = "x.log"; })},
      {{"--help"}, With([](DoorCommandLine& o) { o.Help = true; })},
      {{"--HELP"}, With([](DoorCommandLine& o) { o.Help = true; })},
      {{"-?"}, With([](DoorCommandLine& o) { o.Help = true; })},
      {{"/?"}, With([](DoorCommandLine& o) { o.Help = true; })},
      {{"-UTF8", "on"}, With([](DoorCommandLine& o) { o.Utf8 = Utf8Choice::On; })},
      {{"/utf8", "OFF"}, With([](DoorCommandLine& o) { o.Utf8 = Utf8Choice::Off; })},
      {{"-utf8Auto"}, With([](DoorCommandLine& o) { o.Utf8 = Utf8Choice::Auto; })},
      {{"-TELNET"}, With([](DoorCommandLine& o) { o.Telnet = true; })},
      {{"--version"}, With([](DoorCommandLine& o) { o.Version = true; })},
      {{"-V"}, With([](DoorCommandLine& o) { o.Version = true; })},
      {{"-STANDALONE", "-NAME", "Zapf Dingbat", "-TIMELEFT", "30"}, With([](DoorCommandLine& o) {
         o.Standalone = true;
         o.Name = "Zapf Dingbat";
         o.TimeLeft = 30;
       })},
      // NAME is not N with "AME" attached.
      {{"/standalone", "-nameBob"}, With([](DoorCommandLine& o) {
         // The longer option name is tried before the shorter one, so "-nameBob" does not end up
         // as a node of "ameBob".
         o.Standalone = true;
         o.Name = "Bob";
       })},
      {{"-CONNECT", "127.0.0.1:8023"}, With([](DoorCommandLine& o) { o.Connect = HostAddress{"127.0.0.1", 8023}; })},
      {{"/connect", "bbs.example:1"}, With([](DoorCommandLine& o) { o.Connect = HostAddress{"bbs.example", 1}; })},
      {{"-CONNECT[::1]:65535"}, With([](DoorCommandLine& o) { o.Connect = HostAddress{"::1", 65535}; })},
      // What Magicka appends (the node, then the socket) and Talisman (the
      // node only), after whatever the sysop typed; -N says it first.
      {{"1", "5"}, With([](DoorCommandLine& o) {
         // The first bare number is the node and the second the socket. They are marked as
         // appended, and the socket goes into AppendedSocket, so it stays apart from one given
         // with -SOCKET.
         o.Node = 1;
         o.NodeAppended = true;
         o.AppendedSocket = 5;
       })},
      {{"-D", "/x", "12"}, With([](DoorCommandLine& o) {
         // The word after -D is its value, so 12 is the first bare number and becomes the node.
         o.DropPath = "/x";
         o.Node = 12;
         o.NodeAppended = true;
       })},
      {{"-N", "3", "1", "0"}, With([](DoorCommandLine& o) {
         // The typed node 3 wins over the appended 1, and NodeAppended stays false. The 1 still
         // uses up the node's place, so the 0 after it is read as the socket.
         o.Node = 3;
         o.AppendedSocket = 0;
       })},
      {{"door32.sys", "255"}, With([](DoorCommandLine& o) {
         // The first word is no number and becomes the path; 255 is the highest node accepted.
         o.DropPath = "door32.sys";
         o.Node = 255;
         o.NodeAppended = true;
       })},
      {{"-D", "/a/door32.sys", "-N", "2", "-SOCKET", "4", "-RAW", "-TIMELEFT", "30", "-LOG", "n.log"},
       With([](DoorCommandLine& o) {
         o.DropPath = "/a/door32.sys";
         o.Node = 2;
         o.Socket = 4;
         o.Raw = true;
         o.TimeLeft = 30;
         o.LogPath = "n.log";
       })},
  };
  for (const Case& c : cases) {
    CommandLineResult r = ParseCommandLine(c.Args);
    // An accepted line leaves the error text empty, which is how the result tells success from
    // refusal.
    EXPECT_EQ(r.Error, "") << Joined(c.Args);
    ExpectSame(r.Options, c.Expected, Joined(c.Args));
  }
}

TEST(CommandLine, RefusesWithTheWordNamed) {
  struct Case {
    std::vector<std::string> Args;
    std::string Named;  // what the error must quote
  };
  // The limits sit one step beyond the accepted values: node 256, socket 65536, 1441 minutes, a
  // name of 36 characters, port 65536. A word starting with a dash is not taken as a value, so
  // "-N" followed by "-3" blames "-N" for lacking one. A bare number outside the node range is
  // refused, not read as a path, and a third bare number has no place to go.
  const Case cases[] = {
      {{"-X"}, "-X"},
      {{"-Lx"}, "-Lx"},
      {{"--node"}, "--node"},
      {{"-"}, "-"},
      {{"-D"}, "-D"},
      {{"-D", "-N", "3"}, "-D"},
      {{"-N"}, "-N"},
      {{"-N", "0"}, "0"},
      {{"-N", "256"}, "256"},
      {{"-N3a"}, "3a"},
      {{"-N", "-3"}, "-N"},
      {{"-N", "x"}, "x"},
      {{"-SOCKET", "65536"}, "65536"},
      {{"-HANDLE"}, "-HANDLE"},
      {{"-SOCKET", ""}, "\"\""},
      {{"-TIMELEFT", "0"}, "0"},
      {{"-TIMELEFT", "1441"}, "1441"},
      {{"-TIMELEFT", "99999999999"}, "99999999999"},
      {{"-LOG"}, "-LOG"},
      {{"-UTF8"}, "-UTF8"},
      {{"-UTF8", "yes"}, "yes"},
      {{"-UTF8", "-L"}, "-UTF8"},
      {{"a", "b"}, "b"},
      {{"-D", "a", "b"}, "b"},
      // A host's macro can put a caller's name here: quoted, no byte of it
      // acts on the sysop's terminal.
      {{"-\x1b]2;PWNED\a"}, "\"-?]2;PWNED?\""},
      {{"0"}, "\"0\""},
      {{"256"}, "\"256\""},
      {{"1", "65536"}, "65536"},
      {{"1", "2", "3"}, "\"3\""},
      {{"-CONNECT"}, "-CONNECT"},
      {{"-NAME"}, "-NAME"},
      {{"-NAME", std::string(36, 'x')}, std::string(36, 'x')},
      {{"-NAME", "Bad\x07" "Bell"}, "Bad?Bell"},
      {{"-CONNECT", "host"}, "host"},
      {{"-CONNECT", ":23"}, ":23"},
      {{"-CONNECT", "host:0"}, "host:0"},
      {{"-CONNECT", "host:65536"}, "host:65536"},
      {{"-CONNECT", "a b:23"}, "a b:23"},
  };
  for (const Case& c : cases) {
    CommandLineResult r = ParseCommandLine(c.Args);
    // Searches for the word inside the message, so the wording around it may change as long as the
    // offending word is still shown.
    EXPECT_NE(r.Error.find(c.Named), std::string::npos) << Joined(c.Args) << " -> " << r.Error;
  }
}

TEST(CommandLine, UsageListsEveryOptionOnALineOfItsOwn) {
  const std::string usage = CommandLineUsage("/srv/bbs/quizdoor");
  // Only the last part of the program's path appears. A reverse search limited to position 0 tests
  // whether the text starts with these words.
  EXPECT_EQ(usage.rfind("Usage: quizdoor ", 0), 0u) << usage;
  // The blank after "-L" is needed: without it the line for "-LOG path" would count as a second
  // line for "-L".
  for (const char* option : {"-D path", "-N node", "-SOCKET n", "-HANDLE n", "-CONNECT host:port", "-RAW", "-TELNET",
                             "-L ", "-STANDALONE", "-NAME name", "--version, -V", "-TIMELEFT minutes",
                             "-LOG path", "-UTF8 on|off|auto", "--help, -?, /?"}) {
    // The inner loop reads the stream to its end, so each option needs a new one.
    std::istringstream lines(usage);
    int found = 0;
    for (std::string line; std::getline(lines, line);)
      if (line.rfind(std::string("  ") + option, 0) == 0) ++found;
    // Only lines that begin with two blanks and the option are counted, so a mention inside
    // another option's description does no harm. Zero means the option is undocumented, two that
    // it is listed twice.
    EXPECT_EQ(found, 1) << option << "\n" << usage;
  }
  EXPECT_NE(usage.find("exit code 0"), std::string::npos);
  EXPECT_NE(usage.find("exit code 2"), std::string::npos);
  EXPECT_NE(usage.find("AVATAR"), std::string::npos) << "an AVATAR session is never translated";
  for (const char* variable : {"FOSSIL_COM<n>", "DOS_DRIVE_<X>", "RA ", "COMSPEC", "DOOR_UTF8", "DOOR_CONSOLE",
                               "DOOR_MONITOR_DIR"})
    EXPECT_NE(usage.find(variable), std::string::npos) << variable;
  for (const char* code : {"7 no host", "8 the host's files unusable", "9 the caller's line not opened"})
    EXPECT_NE(usage.find(code), std::string::npos) << code;
}

TEST(CommandLine, ResetsToNoArguments) {
  // CommandLine is shared by the whole program. Two fields are changed, then every field
  // ExpectSame knows is compared with a default object.
  CommandLine.Node = 4;
  CommandLine.DropPath = "x";
  ResetKit();
  ExpectSame(CommandLine, {}, "after ResetKit");
}

// The door itself, started with words: --help and a wrong word end it
// before it looks for any host file (the directory has none).
TEST(CommandLine, TheDoorAnswersHelpOnStandardOutputAndAWrongWordWithCodeTwo) {
  // The process number in the name keeps test runs at the same time out of each other's directory.
  const std::string dir = std::filesystem::temp_directory_path() / ("cmdline-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  struct Case {
    std::vector<std::string> Args;
    bool StdoutOnStderr;  // standard output sent where the test reads standard error
    int ExitCode;
    std::vector<std::string> OnStderr;  // empty: nothing at all
  };
  const Case cases[] = {
      {{"--help"}, false, 0, {}},
      {{"--version"}, true, 0, {"QuizDoor 1.0", "doorkit "}},
      {{"--help"}, true, 0, {"--check", "DOOR_MONITOR_DIR"}},
      {{"/?"}, true, 0, {"Usage: quizdoor", "-TIMELEFT minutes"}},
      {{"-N", "0"}, false, 2, {"\"0\"", "-N", "Usage: quizdoor"}},
      {{"-BOGUS"}, false, 2, {"-BOGUS", "Usage: quizdoor"}},
  };
  for (const Case& c : cases) {
    DoorProcess door(dir);
    door.WithLine = false;
    door.Args = c.Args;
    // Runs in the child and points standard output at standard error, so the help text arrives in
    // run.Stderr. In rows without it, an empty Stderr proves that help did not go to the error
    // stream.
    if (c.StdoutOnStderr) door.InChild = [] { dup2(STDERR_FILENO, STDOUT_FILENO); };
    door.Start();
    DoorRun run = door.Wait();
    EXPECT_EQ(run.ExitCode, c.ExitCode) << Joined(c.Args) << run.Stderr;
    // An empty list would let the loop below pass without checking anything, so silence is tested
    // on its own.
    if (c.OnStderr.empty()) {
      EXPECT_EQ(run.Stderr, "") << Joined(c.Args);
    }
    for (const std::string& text : c.OnStderr)
      EXPECT_NE(run.Stderr.find(text), std::string::npos) << Joined(c.Args) << " lacks " << text << "\n" << run.Stderr;
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
