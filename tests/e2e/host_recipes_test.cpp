// The quiz played end to end as each of today's BBS packages starts it: the
// drop file that host writes, with its quirks, the command line the sysop
// types into the host's door set-up, and the caller's connection where that
// host puts it. Each recipe in the README names its case here.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "e2e/quiz_node.h"
#include "support/drop_node.h"

namespace {
using Place = DoorProcess::LinePlace;

enum class DropKind { Door32, DoorSys, DorInfo };

struct HostCase {
  const char* Name;
  DropKind Kind;
  Door32Form Form;  // for DOOR32.SYS
  int Node;
  // Where the connection is: a socket on LineFd, or standard input and
  // output, or all three standard files; a pty instead of a socket.
  Place Where;
  int LineFd;
  bool Pty;
  bool HandleIsLine;  // DOOR32.SYS line 2 is the socket's descriptor number
  // The command line; {drop} the drop file's path, {dir} the node, {node}
  // its number, {fd} the socket's descriptor.
  std::vector<std::string> Args;
  bool Telnet;  // the door is to speak telnet on this line
  // How the door's log says it found the line.
  const char* LineLogged;
};
void PrintTo(const HostCase& c, std::ostream* os) { *os << c.Name; }

Door32Form Door32(int comm, const char* bbs) {
  Door32Form f;
  f.CommType = comm;
  f.BbsName = bbs;
  return f;
}

Door32Form Enigma() {
  Door32Form f = Door32(2, "ENiGMA 1/2 v0.0.12-beta");
  f.FileName = "door32.sys";
  f.LineEnd = "\n";
  return f;
}

Door32Form Wwiv() {
  Door32Form f = Door32(0, "WWIV 5.7");
  f.SecondsLeft = true;
  return f;
}

const HostCase HostCases[] = {
    // Synchronet's socket door: "-D %f", the socket inherited and named on
    // line 2.
    {"SynchronetSocketDoor", DropKind::Door32, Door32(2, "Synchronet 3.20a"), 5, Place::Descriptor, 3, false, true,
     {"-D", "{drop}"}, true, "socket on descriptor 3, telnet (drop file socket)"},
    // Synchronet's stdio door: comm type 0, handle -1, the socket as
    // standard input and output.
    {"SynchronetStdioDoor", DropKind::Door32, Door32(0, "Synchronet 3.20a"), 5, Place::Stdio, 0, false, false,
     {"-D", "{drop}"}, true, "socket on descriptor 0, telnet (standard input/output)"},
    // Mystic: "-SOCKET %0 -N %3", and the node directory for the drop file.
    {"Mystic", DropKind::Door32, Door32(2, "Mystic 1.12 A48"), 2, Place::Descriptor, 5, false, true,
     {"-SOCKET", "{fd}", "-N", "{node}", "-D", "{dir}"}, true, "socket on descriptor 5, telnet (-SOCKET)"},
    // Older ENiGMA½: door32.sys in LF lines, comm type 2 with handle -1, and
    // the door on a pty as descriptors 0, 1 and 2.
    {"Enigma", DropKind::Door32, Enigma(), 3, Place::StdioAndStderr, 0, true, false,
     {"-D", "{drop}", "-N", "{node}"}, false, "terminal on descriptor 0, raw (standard input/output)"},
    // WWIV: comm type 0, seconds on line 9, the socket as standard input and
    // output; the drop file in the current directory.
    {"Wwiv", DropKind::Door32, Wwiv(), 4, Place::Stdio, 0, false, false, {}, true, "socket on descriptor 0, telnet (standard input/output)"},
    // Talisman and Magicka: node and socket on the command line.
    {"TalismanMagicka", DropKind::Door32, Door32(2, "Talisman v0.52"), 2, Place::Descriptor, 4, false, true,
     {"-N", "{node}", "-SOCKET", "{fd}"}, true, "socket on descriptor 4, telnet (-SOCKET)"},
    // A DOOR.SYS host: COM1: in the file, the socket as standard input and
    // output, the time cut by the sysop's -TIMELEFT.
    {"DoorSys", DropKind::DoorSys, {}, 6, Place::Stdio, 0, false, false, {"-TIMELEFT", "45"}, true, "socket on descriptor 0, telnet (standard input/output)"},
    // A host that writes nothing but DORINFO1.DEF, on a raw socket.
    {"DorInfoOnly", DropKind::DorInfo, {}, 1, Place::Stdio, 0, false, false, {"-RAW"}, false, "socket on descriptor 0, raw (standard input/output)"},
};

std::string Substituted(const std::string& arg, const DropNode& node, const std::string& drop, const HostCase& c) {
  std::string s = arg;
  const std::pair<const char*, std::string> codes[] = {{"{drop}", node.Dir() + "/" + drop},
                                                      {"{dir}", node.Dir()},
                                                      {"{node}", std::to_string(c.Node)},
                                                      {"{fd}", std::to_string(c.LineFd)}};
  for (const auto& [code, value] : codes)
    for (size_t at; (at = s.find(code)) != std::string::npos;) s.replace(at, std::string(code).size(), value);
  return s;
}

// The bytes after the last occurrence of `mark` with the terminal sequences
// taken out: what a caller could still read there.
std::string TextAfter(const std::string& received, const std::string& mark) {
  const size_t at = received.rfind(mark);
  if (at == std::string::npos) return received;
  return std::regex_replace(received.substr(at + mark.size()), std::regex("\x1b\\[[0-9;?]*[A-Za-z]"), "");
}

bool HasPrintable(const std::string& s) {
  for (unsigned char c : s)
    if (c > ' ' && c < 0x7f) return true;
  return false;
}

class HostRecipe : public ::testing::TestWithParam<HostCase> {};
}  // namespace

TEST_P(HostRecipe, TheCallerPlaysTheQuizAndIsRecorded) {
  const HostCase& c = GetParam();
  DropCaller caller;
  caller.Node = c.Node;
  DropNode node(StandardQuiz("3"), caller);
  Door32Form form = c.Form;
  if (c.HandleIsLine) form.Handle = c.LineFd;
  const std::string drop = c.Kind == DropKind::Door32    ? node.WriteDoor32(form)
                           : c.Kind == DropKind::DoorSys ? node.WriteDoorSys()
                                                         : node.WriteDorInfo();
  const std::string dropBefore = node.ReadFile(drop);

  std::vector<std::string> args;
  for (const auto& a : c.Args) args.push_back(Substituted(a, node, drop, c));
  auto door = node.Door(args);
  door->Place = c.Where;
  door->LineFd = c.LineFd;
  door->PtyLine = c.Pty;
  door->Start();
  const bool fieldShown = door->WaitFor(std::string(20, '.'), std::chrono::seconds(20));
  if (fieldShown) door->Send(RightWrongRight);
  const DoorRun run = door->Wait(std::chrono::seconds(30));
  ASSERT_TRUE(fieldShown) << run.Received << run.Stderr;

  EXPECT_EQ(run.ExitCode, 0) << run.Stderr;
  EXPECT_TRUE(InOrder(run.Received, {"Which network", "Who wrote", "What is ESC", "fidonet", "RIGHT", " 1 correct",
                                     "Ward Christensen ", "WRONG", "ansi", "RIGHT", " 2 correct"}))
      << run.Received;
  // A telnet line opens with the door's negotiation; on a raw line no IAC
  // byte may appear.
  if (c.Telnet) {
    EXPECT_EQ(run.Received.substr(0, 1), "\xff") << run.Received;
  } else {
    EXPECT_EQ(run.Received.find('\xff'), std::string::npos) << run.Received;
  }

  // Score 2 is below 3: the alias upper-cased in code page 437, or the
  // name where the host gives no alias.
  EXPECT_EQ(node.ReadFile("RESULT.TXT"), c.Kind == DropKind::DorInfo ? "JOHN SMITH\r\n" : "Z\x9A" "NDER\r\n");

  if (c.Kind == DropKind::DoorSys) {
    // Only the lines the host reads back change: security, seconds and
    // minutes left; every other line and every line end stays.
    const auto before = DropNode::Lines(dropBefore);
    const auto after = DropNode::Lines(node.ReadFile(drop));
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
      if (i + 1 == 15 || i + 1 == 18 || i + 1 == 19) continue;
      EXPECT_EQ(after[i], before[i]) << "line " << i + 1;
    }
    EXPECT_EQ(after[14], "100");
    const int minutes = std::stoi(after[18]), seconds = std::stoi(after[17]);
    EXPECT_TRUE(minutes == 44 || minutes == 45) << after[18];
    EXPECT_GE(seconds, 60 * (minutes - 1)) << after[17];
    EXPECT_LE(seconds, 60 * (minutes + 1)) << after[17];
    std::string rebuilt;
    for (const auto& l : after) rebuilt += l + "\r\n";
    EXPECT_EQ(node.ReadFile(drop), rebuilt) << "the host's CR LF stays";
  } else {
    EXPECT_EQ(node.ReadFile(drop), dropBefore) << "the host's drop file is left as it wrote it";
  }
  EXPECT_FALSE(node.Has("EXITINFO.BBS"));

  // The log beside the node, its lines tagged with the node the host gave;
  // the line the door took, and nothing gone wrong.
  const auto log = node.LogLines();
  const std::regex logLine("> \\d\\d-\\w\\w\\w \\d\\d:\\d\\d:\\d\\d RA0" + std::to_string(c.Node) + " (.*)");
  ASSERT_EQ(log.size(), 1u) << node.ReadFile("TALV.LOG");
  std::smatch m;
  ASSERT_TRUE(std::regex_match(log[0], m, logLine)) << log[0];
  EXPECT_EQ(m[1].str(), std::string("Caller's line: ") + c.LineLogged);

  if (c.Where == Place::StdioAndStderr) {
    // Standard error is the caller's line: the final local screen must not
    // follow the session there.
    EXPECT_FALSE(HasPrintable(TextAfter(run.Received, " 2 correct"))) << run.Received;
  } else {
    EXPECT_EQ(LocalAt(run, 3, 5, 13), "Which network") << "the final local screen on standard error";
  }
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
  door.Place = Place::StdioAndStderr;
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
