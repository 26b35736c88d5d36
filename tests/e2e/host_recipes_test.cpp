// The quiz played end to end through each of today's BBS packages, the door
// started as that package's own code starts one (support/bbs_host.h): the
// drop files it writes, its command line, working directory, environment,
// pty and descriptors, and the package at the other end pumping the call
// with its own byte transforms and hanging up its own way. Each recipe in
// docs/sysop-guide.md names its case here, and each case holds the command
// line the guide gives for it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <sstream>

#include "e2e/host_quiz.h"
#include "support/quiz_node.h"
#include "support/bbs_host.h"
#include "support/caller_screen.h"
#include "support/guide_commands.h"

namespace {

namespace fs = std::filesystem;

const char* const HostsTerminal = "terminal on descriptor 0, raw \\(the host's terminal\\)";

struct HostCase {
  const char* Name;
  BbsHost (*Host)();
  CallerTerminal Terminal;
  // The log's entry for the caller's line, after "Caller's line: ", as a
  // pattern; PORT stands for the port the host listens on.
  const char* LineLogged;
  const char* Recorded;  // RESULT.TXT after the call: the name, upper-cased
  // Minutes the host gave on the command line, for the DOOR.SYS lines read
  // back after the call (0: the lines are not looked at).
  int MinutesReadBack = 0;
  // The guide's command line for this host, as the guide spells it (with
  // /srv/bbs/doors/quiz for the door's directory and the host's own macros);
  // for Talisman the exec line of its script. Null: the guide gives the
  // host's configuration instead (ENiGMA½'s args).
  const char* Recipe = nullptr;
};
void PrintTo(const HostCase& c, std::ostream* os) { *os << c.Name; }

constexpr CallerTerminal Utf8Ansi{true, true, 25};
constexpr CallerTerminal Cp437Ansi{false, true, 25};
// A caller whose terminal did not answer the ANSI probe: emulation 0, and
// no UTF-8 either (the probe finds that too), on a 24-row screen.
constexpr CallerTerminal PlainText{false, false, 24};

const char* const Zuender = "Z\x9ANDER\r\n";  // Zünder upper-cased in code page 437

const HostCase HostCases[] = {
    {"SynchronetSocketDoor", SynchronetSocketDoor, Utf8Ansi, "socket on descriptor 9, telnet not offered \\(.*\\)",
     Zuender, 0, "/srv/bbs/doors/quiz/quizdoor -D %f"},
    {"SynchronetStdioDoor", SynchronetStdioDoor, Utf8Ansi, HostsTerminal, Zuender,
     0, "/srv/bbs/doors/quiz/quizdoor -D %f"},
    {"SynchronetStdioDoorPlainText", SynchronetStdioDoor, PlainText, HostsTerminal, Zuender,
     0, "/srv/bbs/doors/quiz/quizdoor -D %f"},
    {"EnigmaStdio", EnigmaStdio, Utf8Ansi, HostsTerminal, "WANDERER\r\n"},
    {"EnigmaSocket", EnigmaSocket, Utf8Ansi,
     "socket on descriptor \\d+, telnet not offered \\(-CONNECT 127\\.0\\.0\\.1:PORT\\)", "WANDERER\r\n"},
    {"Wwiv", Wwiv, Cp437Ansi, HostsTerminal, Zuender, 0, "/srv/bbs/doors/quiz/quizdoor -D %E"},
    {"MagickaStdio", MagickaStdio, Cp437Ansi, HostsTerminal, Zuender, 0, "/srv/bbs/doors/quiz/quizdoor 2 5"},
    {"MagickaSocket", MagickaSocket, Cp437Ansi, "socket on descriptor 5, telnet not offered \\(.*\\)", Zuender,
     0, "/srv/bbs/doors/quiz/quizdoor 2 5"},
    {"Talisman", Talisman, Cp437Ansi, HostsTerminal, Zuender,
     0, R"(exec /srv/bbs/doors/quiz/quizdoor -D /srv/talisman/temp/"$1"/door32.sys "$1")"},
    {"MysticLinux", MysticLinux, Cp437Ansi, "socket on descriptor 1, telnet not offered \\(-SOCKET\\)", Zuender,
     0, "/srv/bbs/doors/quiz/quizdoor -SOCKET %0 -N %3 -D /srv/mystic/temp%3"},
    {"DoorSys", DoorSysHost, Cp437Ansi, "socket on descriptor 0, telnet not offered \\(standard input/output\\)",
     Zuender, 45, "/srv/bbs/doors/quiz/quizdoor -TIMELEFT 45"},
    {"DorInfoOnly", DorInfoHost, Cp437Ansi, "socket on descriptor 0, raw \\(standard input/output\\)",
     "JOHN SMITH\r\n", 0, "/srv/bbs/doors/quiz/quizdoor -RAW"},
};

// The door's clear screen, the first thing a caller on a raw line gets.
std::string ClearScreen(bool ansi) { return ansi ? ":\b \b\x1b[0;36m\x1b[2J\x1b[H" : ":\b \b\f"; }

size_t Count(const std::string& text, const std::string& needle) {
  size_t n = 0;
  for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + needle.size())) ++n;
  return n;
}

bool HasPrintable(const std::string& s) {
  for (unsigned char c : s)
    if (c > ' ' && c < 0x7f) return true;
  return false;
}

// The bytes after the last occurrence of `mark` with the terminal sequences
// taken out: what a caller could still read there.
std::string TextAfter(const std::string& received, const std::string& mark) {
  const size_t at = received.rfind(mark);
  if (at == std::string::npos) return received;
  return std::regex_replace(received.substr(at + mark.size()), std::regex("\x1b\\[[0-9;?]*[A-Za-z]"), "");
}

// Bytes as a C string would spell them, for a failure's message.
std::string Escaped(const std::string& bytes, size_t limit = 4000) {
  static const char Hex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : bytes.substr(0, limit)) {
    if (c >= ' ' && c < 0x7f && c != '\\') {
      out += static_cast<char>(c);
    } else if (c == '\n') {
      out += "\\n\n";
    } else {
      out += {'\\', 'x', Hex[c >> 4], Hex[c & 15]};
    }
  }
  return bytes.size() > limit ? out + "..." : out;
}

std::map<std::string, std::string> FilesIn(const DropNode& node) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(node.NodeDir()))
    if (entry.is_regular_file()) files[entry.path().filename().string()] = node.ReadNodeFile(entry.path().filename());
  return files;
}

bool IsDoorSys(const std::string& name) {
  std::string upper;
  for (char c : name) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper == "DOOR.SYS";
}

class HostRecipe : public ::testing::TestWithParam<HostCase> {
 protected:
  // The package writes its drop files and starts the door; the caller
  // waits for the first answer field, as a caller starts typing once it is
  // there.
  void Dial() {
    const BbsHost host = GetParam().Host();
    node_ = std::make_unique<DropNode>(GreetingQuiz("3"), host.Caller, host.Dirs);
    const HostPlan plan = host.Plan(*node_, Terminal());
    setup_ = plan.Setup;
    dropBefore_ = FilesIn(*node_);
    session_ = std::make_unique<HostSession>(plan.Setup);
    session_->Start(plan.Command);
    fieldShown_ = session_->CallerGets(std::string(20, '.'));
  }

  // The door ends after the caller's last key, or after the host's hang-up
  // (which may take a host 10 s); one that never showed its field is not
  // waited for.
  HostOutcome Finish() { return session_->Finish(fieldShown_ ? std::chrono::seconds(15) : std::chrono::seconds(1)); }

  CallerConnection& Caller() { return session_->Caller(); }
  const CallerTerminal& Terminal() const { return GetParam().Terminal; }
  const std::string& Received() { return Caller().Received(); }

  // Everything that tells a door's fault from the harness's.
  std::string Report(const HostOutcome& outcome) {
    std::string steps;
    for (const auto& s : outcome.HangUpSteps) steps += "  " + s + "\n";
    return "\nexit code " + std::to_string(outcome.ExitCode) + "\nreceived:\n" + Escaped(Received()) +
           "\nthe host's log of the door's standard error:\n" + Escaped(outcome.Logged, 1500) + "\nTALV.LOG:\n" +
           node_->ReadNodeFile("TALV.LOG") + "hang-up:\n" + steps +
           (outcome.LeftOnPty.empty() ? "" : "left on the pty nobody reads:\n" + Escaped(outcome.LeftOnPty, 1500));
  }

  // The log's entry for the line the door took, in the node directory,
  // tagged with the host's node.
  void ExpectLineLogged() {
    std::string pattern = GetParam().LineLogged;
    pattern = std::regex_replace(pattern, std::regex("PORT"), std::to_string(session_->ListenPort()));
    const std::regex entry("> \\d\\d-\\w\\w\\w \\d\\d:\\d\\d:\\d\\d RA0" + std::to_string(node_->Caller().Node) +
                           " Caller's line: (.*)");
    std::vector<std::string> lines;
    for (const auto& l : node_->LogLines()) {
      std::smatch m;
      if (std::regex_match(l, m, entry)) lines.push_back(m[1].str());
    }
    ASSERT_EQ(lines.size(), 1u) << "TALV.LOG in the drop file's directory:\n" << node_->ReadNodeFile("TALV.LOG");
    EXPECT_TRUE(std::regex_match(lines[0], std::regex(pattern))) << lines[0] << "\n  expected " << pattern;
    for (const std::string& elsewhere : {node_->StartDir(), node_->DoorDir()})
      if (elsewhere != node_->NodeDir()) {
        EXPECT_FALSE(fs::exists(elsewhere + "/TALV.LOG")) << elsewhere;
      }
  }

  // Nothing but the session reached the caller: standard error that is the
  // host's pty stays unwritten (no final local screen after the last mark),
  // a pty nobody reads stays empty, and whatever the host pumps, all of it
  // went through the host (a door that also reads the socket it inherited
  // races the host for the caller's keys).
  void ExpectSessionOnlyOnTheLine(const HostOutcome& outcome) {
    const DoorLine line = setup_.Line;
    if (line == DoorLine::ConnectBack) {
      EXPECT_TRUE(outcome.Called) << "the door did not call the host";
      EXPECT_EQ(outcome.UnreadOnPty, 0u) << "the door wrote on the pty nobody reads";
    } else if (LineHasPty(line) && setup_.ErrorOnPty) {
      const std::string after = TextAfter(Received(), " 2 correct");
      EXPECT_FALSE(HasPrintable(after)) << "text after the session, on standard error that is the pty: "
                                        << Escaped(after);
    } else {
      EXPECT_NE(outcome.Logged.find("Which network"), std::string::npos)
          << "the final local screen on the host's standard error:\n"
          << Escaped(outcome.Logged, 1500);
    }
    if (HostPumps(line)) {
      EXPECT_EQ(Escaped(outcome.ToCaller), Escaped(Received())) << "bytes the host's pump did not carry";
      EXPECT_EQ(Escaped(outcome.FromCaller), Escaped(Caller().Sent())) << "keys that did not reach the host's pump";
    }
  }

  std::unique_ptr<DropNode> node_;
  HostSetup setup_;
  std::unique_ptr<HostSession> session_;
  std::map<std::string, std::string> dropBefore_;
  bool fieldShown_ = false;
};

}  // namespace

TEST_P(HostRecipe, TheCallerPlaysTheQuizAndIsRecorded) {
  const HostCase& c = GetParam();
  const bool utf8 = Terminal().Utf8, ansi = Terminal().Ansi;
  Dial();
  if (fieldShown_) Caller().Send(GreetingAnswers(utf8));
  const HostOutcome outcome = Finish();
  const std::string& received = Received();
  ASSERT_TRUE(fieldShown_) << Report(outcome);
  EXPECT_EQ(outcome.ExitCode, 0) << Report(outcome);

  // Nothing before the first screen but the session's own bytes: no
  // terminal start-up, no window size report, no telnet on a line the host
  // has negotiated already (or carries raw).
  EXPECT_EQ(Escaped(received.substr(0, ClearScreen(ansi).size())), Escaped(ClearScreen(ansi)))
      << "the first bytes: " << Escaped(received, 200);
  EXPECT_EQ(received.find("\x1b[?1049h"), std::string::npos);
  EXPECT_FALSE(std::regex_search(received, std::regex("\x1b\\[8;\\d+;\\d+t"))) << "a window size report";
  EXPECT_EQ(received.find("Terminal is"), std::string::npos);
  EXPECT_EQ(received.find('\xff'), std::string::npos) << "telnet from the door";

  // The answers judged, the greeting among them: typed in the terminal's
  // own encoding, echoed once, in it.
  const std::string echo = AsCallerSees(Greeting, utf8);
  EXPECT_TRUE(InOrder(received, {"Which network", "Who wrote", "How does a German", "fidonet", "RIGHT", " 1 correct",
                                 "Ward Christensen ", "WRONG", echo, "RIGHT", " 2 correct"}))
      << Report(outcome);
  EXPECT_EQ(Count(received, echo), 1u) << "the greeting's echo";
  if (ansi) {
    // One column a letter: the greeting in its field, its mark after it.
    const CallerScreen screen(utf8 ? Utf8AsCp437(received) : received);
    EXPECT_EQ(screen.At(40, 8, 5), Glyphs(Greeting)) << screen.Row(8);
    EXPECT_EQ(screen.At(62, 8, 5), "RIGHT") << screen.Row(8);
  } else {
    EXPECT_EQ(received.find('\x1b'), std::string::npos) << "no ANSI codes for a plain-text caller";
    EXPECT_EQ(received.find('\x16'), std::string::npos) << "no AVATAR codes for a plain-text caller";
  }

  // Score 2 is below 3: recorded in the door's own directory.
  EXPECT_EQ(node_->ReadDoorFile("RESULT.TXT"), c.Recorded);
  ExpectLineLogged();

  // The host's drop files stay as it wrote them, but for the lines of
  // DOOR.SYS a host reads back: security, seconds and minutes left.
  const auto after = FilesIn(*node_);
  for (const auto& [name, before] : dropBefore_) {
    ASSERT_TRUE(after.count(name)) << name;
    if (!IsDoorSys(name)) {
      EXPECT_EQ(after.at(name), before) << name << " is left as the host wrote it";
      continue;
    }
    const auto was = DropNode::Lines(before), is = DropNode::Lines(after.at(name));
    ASSERT_EQ(is.size(), was.size()) << name;
    for (size_t i = 0; i < was.size(); ++i) {
      if (i + 1 == 15 || i + 1 == 18 || i + 1 == 19) continue;
      EXPECT_EQ(is[i], was[i]) << name << " line " << i + 1;
    }
    EXPECT_EQ(after.at(name), DropText(is, "\r\n")) << "the host's CR LF stays";
    if (c.MinutesReadBack > 0) {
      EXPECT_EQ(is[14], "100");
      const int minutes = std::stoi(is[18]), seconds = std::stoi(is[17]);
      EXPECT_TRUE(minutes == c.MinutesReadBack - 1 || minutes == c.MinutesReadBack) << is[18];
      EXPECT_GE(seconds, 60 * (minutes - 1)) << is[17];
      EXPECT_LE(seconds, 60 * (minutes + 1)) << is[17];
    }
  }
  EXPECT_FALSE(node_->HasNodeFile("EXITINFO.BBS"));

  ExpectSessionOnlyOnTheLine(outcome);
}

// The caller drops in the middle of the quiz; the host hangs up its own way
// (a signal, the pty's master closed, its socket closed), and the door ends
// as after any orderly end.
TEST_P(HostRecipe, TheHostsHangUpEndsTheDoorCleanly) {
  Dial();
  if (fieldShown_) Caller().Send(FirstAnswer());
  const bool judged = fieldShown_ && session_->CallerGets(" 1 correct");
  Caller().HangUp();
  const HostOutcome outcome = Finish();
  ASSERT_TRUE(judged) << Report(outcome);
  EXPECT_EQ(outcome.ExitCode, 0) << Report(outcome);
  ExpectLineLogged();
}

// The guide's command line is the one the host starts: the door by the link
// in its own directory, with the host's macros as the host fills them in.
TEST_P(HostRecipe, TheGuidesCommandLineIsTheOneStarted) {
  if (GetParam().Recipe == nullptr) GTEST_SKIP() << "the guide gives this host's configuration, not a command line";
  const BbsHost host = GetParam().Host();
  DropNode node(GreetingQuiz("3"), host.Caller, host.Dirs);
  const HostPlan plan = host.Plan(node, Terminal());
  const std::string recipe =
      GuideSubstituted(GetParam().Recipe, {{"/srv/bbs/doors/quiz", node.DoorDir()},
                                           {"/srv/talisman", node.StartDir()},
                                           {"/srv/mystic/temp%3", node.NodeDir()},
                                           {"%f", node.NodeDir() + "/DOOR32.SYS"},  // Synchronet's DOOR32.SYS
                                           {"%E", node.NodeDir() + "/door32.sys"},  // WWIV's
                                           {"%0", "1"},                             // Mystic's socket on Linux
                                           {"%3", std::to_string(node.Caller().Node)}});
  const std::vector<std::string>& argv = plan.Command.Argv;
  std::string started;
  if (recipe.rfind("exec ", 0) == 0) {
    // A script the host starts: its exec line.
    std::ifstream script(plan.Command.Program);
    for (std::string line; std::getline(script, line);)
      if (line.rfind("exec ", 0) == 0) started = line;
  } else if (argv.size() == 3 && argv[1] == "-c") {
    started = argv[2];  // through a shell
  } else {
    for (const std::string& word : argv) started += (started.empty() ? "" : " ") + word;
  }
  EXPECT_EQ(started, recipe);
}

INSTANTIATE_TEST_SUITE_P(Hosts, HostRecipe, ::testing::ValuesIn(HostCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// socat, inetd and systemd with Accept=yes hand the door one socket as
// descriptors 0, 1 and 2, and the door uses its own Remote Access node:
// examples/remote-node as scripts/make-remote-node.sh builds it.
TEST(HostRecipeLauncher, SocatInetdSystemdPlayTheSampleRemoteNode) {
  char tmpl[] = "/tmp/qr-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const std::string dir = tmpl;
  const std::string make = SourceDir() + "/scripts/make-remote-node.sh '" + dir + "' '" + BuildDir() + "'";
  ASSERT_EQ(std::system(make.c_str()), 0) << make;
  const auto read = [&](const std::string& name) {
    std::ifstream in(dir + "/" + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  };
  const std::string exitInfoBefore = read("EXITINFO.BBS");

  DoorProcess door(dir, dir + "/quizdoor");
  door.Place = DoorProcess::LinePlace::StdioAndStderr;
  door.Env["FOSSIL_COM1"] = "fd:0,telnet";
  door.Env["DOS_DRIVE_C"] = dir;
  door.Start();
  // The sample quiz: ten questions, fields of 13, a score below 5 recorded.
  const bool fieldShown = door.WaitFor(std::string(13, '.'), std::chrono::seconds(20));
  if (fieldShown) door.Send("operator\rChristensen\rx\rx\rx\rx\rx\rx\rx\rx\r");
  const DoorRun run = door.Wait(std::chrono::seconds(30));
  ASSERT_TRUE(fieldShown) << run.Received;

  EXPECT_EQ(run.ExitCode, 0);
  EXPECT_EQ(run.Received.substr(0, 1), "\xff") << "the door speaks telnet";
  EXPECT_TRUE(InOrder(run.Received, {"Sysop is short", "operator", "Right", " 1 correct", "Christensen", "Right",
                                     " 2 correct", "x", "Wrong"}))
      << run.Received;
  // The last answer's mark is the session's last text.
  EXPECT_FALSE(HasPrintable(TextAfter(run.Received, "Wrong"))) << run.Received;
  EXPECT_EQ(read("RESULT.TXT"), "NIGHT OWL\r\n");
  EXPECT_NE(read("EXITINFO.BBS"), exitInfoBefore) << "EXITINFO.BBS is written back";
  EXPECT_EQ(read("RA1.LOG").find("Runtime error"), std::string::npos);
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}
