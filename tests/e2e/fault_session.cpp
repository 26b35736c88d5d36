#include "e2e/fault_session.h"

#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

#include "session/exit_info_fields.h"
#include "session/session.h"
#include "session/user_on.h"
#include "supervise/status_line.h"
#include "util/bytes.h"

namespace {

using namespace std::chrono_literals;

constexpr uint16_t TimeLeftBefore = 60;
constexpr int16_t MinutesUsedBefore = 17;
const std::string ProgramStarted = "PROGRAM-STARTED";

// The quiz screen: a body to be in the middle of, a program started by a
// control-X code, and a wait for Enter (control-A) with text after it.
std::string QuizScreen(bool big) {
  std::string s = "\x1b[2J\x1b[1;33mQUIZ SCREEN\x1b[0m\r\n";
  const int lines = big ? 16000 : 12;
  for (int i = 1; i <= lines; ++i) s += "Line " + std::to_string(i) + " of the screen: some words to show.\r\n";
  s += "\x18prog.sh *N|";
  s += "Back from the program.\r\n";
  for (int i = 1; i <= 6; ++i) s += "More words after the program, line " + std::to_string(i) + ".\r\n";
  s += "PRESS ENTER\x01";
  s += "AFTER ENTER\r\n";
  for (int i = 1; i <= 4; ++i) s += "Closing line " + std::to_string(i) + ".\r\n";
  return s;
}

// The program of the control-X code: it notes where it ran, tells the
// caller it is there on the line it was handed, and waits for a reply.
const char* const Program =
    "#!/bin/sh\n"
    "pwd > ran-in.txt\n"
    "printf 'PROGRAM-STARTED on node %s\\r\\n' \"$1\" >&3\n"
    "read reply <&3\n"
    "echo \"$reply\" > reply.txt\n";

QuizCaller FaultCaller() {
  QuizCaller caller;
  caller.TimeLeft = TimeLeftBefore;
  caller.MinutesUsed = MinutesUsedBefore;
  return caller;
}

// What the caller does, step by step: wait for a text, then send.
struct Step {
  std::string WaitFor;       // empty: nothing to wait for
  std::string Send;
  std::string ResendUntil;   // send again while this has not come
  bool FinalEnter = false;
};

const std::vector<Step>& Script() {
  static const std::vector<Step> steps = {
      {"", "", "", false},                          // 0 start-up
      {"\x1b[2J", "", "", false},                    // 1 the first screen
      {"QUIZ SCREEN", "", "", false},               // 2 the quiz screen
      {ProgramStarted, "go\n", "", false},          // 3 inside the program
      {"PRESS ENTER", "\r", "AFTER ENTER", false},  // 4 the screen waits for Enter
      {std::string(20, '.'), "fido", "", false},    // 5 the first answer field
      {"fido", "net\r", "", false},                 // 6 inside an answer
      {"RIGHT", "Ward Christensen \r", "", false},  // 7 between answers
      {"WRONG", "ans", "", false},                  // 8 after a wrong answer
      {"ans", "i\r", "", true},                     // 9 the last answer
      {" 2 correct", "", "", false},                // 10 after the last mark
  };
  return steps;
}

bool HandlesSignals(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("SigCgt:", 0) != 0) continue;
    const unsigned long long caught = std::stoull(line.substr(7), nullptr, 16);
    const unsigned long long wanted = (1ull << (SIGHUP - 1)) | (1ull << (SIGTERM - 1));
    return (caught & wanted) == wanted;
  }
  return false;
}

void Inject(DoorProcess& door, Fault fault) {
  switch (fault) {
    case Fault::HangUp:
      door.HangUp();
      break;
    case Fault::Reset:
      door.Reset();
      break;
    case Fault::HangUpSignal:
      door.Signal(SIGHUP);
      break;
    case Fault::Terminate:
      door.Signal(SIGTERM);
      break;
  }
}

std::string Record(const std::string& file, size_t index) {
  return file.substr(index * UserOnRecordSize, UserOnRecordSize);
}

ConstImage Bytes(const std::string& s) { return ConstImage(reinterpret_cast<const uint8_t*>(s.data()), s.size()); }

}  // namespace

bool EndsTheLine(Fault fault) { return fault == Fault::HangUp || fault == Fault::Reset; }

const char* FaultName(Fault fault) {
  switch (fault) {
    case Fault::HangUp:
      return "HangUp";
    case Fault::Reset:
      return "Reset";
    case Fault::HangUpSignal:
      return "Sighup";
    case Fault::Terminate:
      return "Sigterm";
  }
  return "?";
}

std::vector<FaultPoint> NamedFaultPoints() {
  std::vector<FaultPoint> points = {
      {"StartUp", 0},         {"FirstScreen", 1},   {"QuizScreen", 2},     {"ExternalProgram", 3},
      {"DisplayWaitsForEnter", 4}, {"AnswerField", 5}, {"InsideAnAnswer", 6}, {"BetweenAnswers", 7},
      {"AfterAWrongAnswer", 8}, {"LastAnswer", 9},
  };
  FaultPoint stalled{"OutputStalled", 2};
  stalled.StallMs = 300;
  stalled.BigScreen = true;
  points.push_back(stalled);
  return points;
}

FaultNode::FaultNode(bool bigScreen) : Node(FaultCaller()) {
  Node.WriteQuiz(StandardQuiz("11"));  // a finished quiz would record the caller
  Node.WriteFile("RESULT.TXT", "");
  Node.WriteFile("QUIZ.ANS", QuizScreen(bigScreen));
  Node.WriteFile("prog.sh", Program);
  chmod((Node.Dir() + "/prog.sh").c_str(), 0755);
  // A log path relative to the current directory shows where the door was
  // when it logged; display files may run programs.
  Node.WriteConfig({.LogPath = "ra*n.log", .DisplayFileCommands = true});
  ExitInfoBefore = Node.ReadFile("EXITINFO.BBS");
  UserOnBefore = Node.ReadFile("USERON.BBS");
  DorInfoBefore = Node.ReadFile("DORINFO1.DEF");
}

FaultRun RunWithFault(const FaultNode& fault, const FaultPoint& point, Fault kind, const SysopAtFault* sysop) {
  FaultRun run;
  const auto started = std::chrono::steady_clock::now();
  auto door = fault.Node.Door();
  door->TcpLine = kind == Fault::Reset;
  if (sysop) sysop->Attach(*door);
  door->Start();
  // A signal before the door has its handlers would simply kill it, as it
  // would any program: the earliest point is once they are in place.
  door->WaitUntil([&] { return HandlesSignals(door->Pid()); }, 10s);

  bool lineGone = false;
  auto inject = [&] {
    if (run.Injected) return;
    run.Injected = true;
    run.ReceivedAtFault = door->Received().size();
    if (point.StallMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(point.StallMs));
    if (sysop) run.SysopCommandShown = sysop->Begin(*door);
    Inject(*door, kind);
    if (sysop) sysop->Finish(kind);
    lineGone = EndsTheLine(kind);
  };
  auto offsetReached = [&] { return !run.Injected && door->Received().size() >= point.ByteOffset; };
  size_t at = 0;  // each text is looked for after the one before
  auto seen = [&](const std::string& needle) {
    if (needle.empty()) return true;
    return door->Received().find(needle, at) != std::string::npos;
  };

  const std::vector<Step>& steps = Script();
  for (size_t i = 0; i < steps.size() && !lineGone; ++i) {
    const Step& step = steps[i];
    bool waited = door->WaitUntil([&] { return seen(step.WaitFor) || offsetReached(); }, 20s);
    if (offsetReached()) {
      inject();
      if (lineGone) break;
      // After a signal the caller goes on: the door may be waiting on a
      // program that waits on the caller.
      waited = door->WaitUntil([&] { return seen(step.WaitFor); }, 20s);
    }
    if (!waited || !seen(step.WaitFor)) {
      if (run.Injected) continue;  // the door is ending; the caller goes on
      // The call went some other way.
      const std::string& got = door->Received();
      run.ScriptStopped = "step " + std::to_string(i) + " waiting for \"" + step.WaitFor + "\" after \"" +
                          got.substr(got.size() > 120 ? got.size() - 120 : 0) + "\"";
      break;
    }
    if (!step.WaitFor.empty()) at = door->Received().find(step.WaitFor, at) + step.WaitFor.size();
    if (static_cast<int>(i) == point.Step) inject();
    if (lineGone) break;
    if (!step.Send.empty()) door->Send(step.Send);
    if (step.FinalEnter) run.FinalEnterSent = true;
    // A key that arrives while the screen is still being written is taken
    // as a would-be hot key and dropped; sent again, it reaches the wait.
    for (int tries = 0; !step.ResendUntil.empty() && tries < 20; ++tries) {
      if (door->WaitUntil([&] { return seen(step.ResendUntil) || offsetReached(); }, 500ms)) break;
      if (!door->LineOpen()) break;
      door->Send(step.Send);
    }
    if (offsetReached()) inject();
  }
  run.Run = door->Wait(std::chrono::seconds(30));
  run.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  return run;
}

std::vector<std::string> FaultProblems(const FaultNode& fault, const FaultRun& run) {
  std::vector<std::string> problems;
  auto problem = [&](const std::string& p) { problems.push_back(p); };
  const QuizNode& node = fault.Node;
  if (run.Run.ExitCode != 0) problem("exit code " + std::to_string(run.Run.ExitCode));
  if (!run.ScriptStopped.empty()) problem("the caller's script stopped at " + run.ScriptStopped);

  // EXITINFO.BBS: as long as before, written back, and changed only where
  // the door may change it.
  const std::string& before = fault.ExitInfoBefore;
  const std::string after = node.ExitInfo();
  if (after.size() != before.size()) {
    problem("EXITINFO.BBS is " + std::to_string(after.size()) + " bytes, was " + std::to_string(before.size()));
  } else {
    for (size_t i = 0; i < after.size(); ++i) {
      const bool stamp = i >= Xi::TimeStamp && i < Xi::TimeStamp + 6;
      const bool time = i == Xi::TimeLeft || i == Xi::TimeLeft + 1 || i == Xi::Elapsed || i == Xi::Elapsed + 1;
      const bool page = i == Xi::StatusPage;
      if (!stamp && !time && !page && after[i] != before[i]) problem("EXITINFO.BBS changed at offset " + std::to_string(i));
    }
    const std::string stamp = GetString(Bytes(after), Xi::TimeStamp, 5);
    if (!std::regex_match(stamp, std::regex(R"(\d\d:\d\d)"))) problem("EXITINFO.BBS not written back (time stamp " + stamp + ")");
    // The quiz hides the status rows while it runs; the page on show when
    // the end came is the one handed back.
    const uint8_t page = GetByte(Bytes(after), Xi::StatusPage);
    if (page != GetByte(Bytes(before), Xi::StatusPage) && page != NoStatusPage)
      problem("status page " + std::to_string(page));
    const int charged = TimeLeftBefore - GetWord(Bytes(after), Xi::TimeLeft);
    const int used = GetInteger(Bytes(after), Xi::Elapsed) - MinutesUsedBefore;
    if (charged != used)
      problem("time left fell by " + std::to_string(charged) + " but minutes used rose by " + std::to_string(used));
    if (charged < 0 || charged > 1 + static_cast<int>(run.Seconds / 60))
      problem("charged " + std::to_string(charged) + " minutes for a call of " + std::to_string(run.Seconds) + " s");
  }

  if (node.Has(node.ActivityName())) problem("the activity file is still there");

  const std::string result = node.ReadFile("RESULT.TXT");
  const std::string handleLine = "Z\x9A" "NDER\r\n";
  if (!(result.empty() || (run.FinalEnterSent && result == handleLine)))
    problem("result file holds \"" + result + "\"");

  // The log: whole lines in the host's format, in the start directory
  // (the log path is relative), and only the carrier's loss.
  for (const std::string& line : node.LogLines()) {
    if (!std::regex_match(line, std::regex(R"(> \d\d-\w\w\w \d\d:\d\d:\d\d RA03 Carrier lost\.)")))
      problem("log line \"" + line + "\"");
  }
  if (node.LogLines().size() > 1) problem(std::to_string(node.LogLines().size()) + " log lines");

  // The program ran in the start directory when it ran at all.
  if (node.Has("ran-in.txt")) {
    std::string where = node.ReadFile("ran-in.txt");
    while (!where.empty() && where.back() == '\n') where.pop_back();
    char real[4096];
    if (!realpath(node.Dir().c_str(), real) || where != real) problem("the program ran in " + where);
  }

  // USERON.BBS: the other nodes' records as they were; the caller's own
  // at most brought up to date with the caller's data.
  const std::string userOn = node.ReadFile("USERON.BBS");
  if (userOn.size() != fault.UserOnBefore.size()) {
    problem("USERON.BBS is " + std::to_string(userOn.size()) + " bytes");
  } else {
    for (size_t r = 0; r < 2; ++r)
      if (Record(userOn, r) != Record(fault.UserOnBefore, r)) problem("USERON.BBS record " + std::to_string(r) + " changed");
    std::string own = Record(fault.UserOnBefore, 2);
    std::string updated = own;
    SetString(Image(reinterpret_cast<uint8_t*>(updated.data()), updated.size()), Uo::City, 25, "Springfield");
    const std::string now = Record(userOn, 2);
    if (now != own && now != updated) problem("USERON.BBS record 2 is not the caller's");
  }
  if (node.ReadFile("DORINFO1.DEF") != fault.DorInfoBefore) problem("DORINFO1.DEF changed");
  if (run.Run.Stderr.find("Runtime error") != std::string::npos) problem("a run-time error");
  return problems;
}
