#pragma once
// One scripted remote call of the quiz door, broken off by a fault at a
// chosen point, and the checks that the door still handed the session back
// whole: exit code, EXITINFO.BBS, activity file, result file, log, USERON.BBS.
//
// The call goes through everything a call can hold: start-up, the quiz
// screen with its hot keys, a program run from the screen by a control-X
// code, a wait for Enter inside the screen, and three answers.
#include <cstddef>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "support/quiz_node.h"

enum class Fault { HangUp, Reset, HangUpSignal, Terminate };
constexpr Fault AllFaults[] = {Fault::HangUp, Fault::Reset, Fault::HangUpSignal, Fault::Terminate};
const char* FaultName(Fault fault);
// A hang-up or a reset: the line itself is gone.
bool EndsTheLine(Fault fault);

// Where in the call the fault comes: before the caller's step `Step` is
// sent (once its wait is over), or as soon as `ByteOffset` bytes have
// reached the caller. With StallMs the caller first stops reading for that
// long, so the door is held up sending.
struct FaultPoint {
  std::string Name;
  int Step = -1;
  size_t ByteOffset = static_cast<size_t>(-1);
  int StallMs = 0;
  bool BigScreen = false;  // a quiz screen far bigger than the line's buffers
};

inline void PrintTo(const FaultPoint& p, std::ostream* os) { *os << p.Name; }
inline void PrintTo(Fault f, std::ostream* os) { *os << FaultName(f); }

// The named points of the call, in its order.
std::vector<FaultPoint> NamedFaultPoints();

// A node set up for fault runs, with copies of its files as the BBS left
// them.
class FaultNode {
 public:
  explicit FaultNode(bool bigScreen = false);
  QuizNode Node;
  std::string ExitInfoBefore;
  std::string UserOnBefore;
  std::string DorInfoBefore;
};

struct FaultRun {
  bool Injected = false;
  bool FinalEnterSent = false;  // the quiz may have been finished
  size_t ReceivedAtFault = 0;
  std::string ScriptStopped;  // where the caller's script lost the call, if it did
  bool SysopCommandShown = true;
  double Seconds = 0;
  DoorRun Run;
};

// What the sysop does around the fault, on the door's own terminal: the
// terminal handed to the door before it starts, a command begun just
// before the fault and finished (or not) after it.
struct SysopAtFault {
  std::function<void(DoorProcess&)> Attach;
  std::function<bool(DoorProcess&)> Begin;  // false: the command never came up
  std::function<void(Fault)> Finish;
};

// Plays the call on the node and breaks it off at the point; a point past
// the end of the call breaks nothing (Injected stays false).
FaultRun RunWithFault(const FaultNode& node, const FaultPoint& point, Fault fault,
                      const SysopAtFault* sysop = nullptr);
// Every way the outcome differs from a clean hand-back; empty when none.
std::vector<std::string> FaultProblems(const FaultNode& node, const FaultRun& run);
