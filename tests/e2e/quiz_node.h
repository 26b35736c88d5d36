#pragma once
// A Remote Access node in a temporary directory, as the BBS leaves it when
// it starts the quiz door for one caller: CONFIG.RA (multi-node, system
// directory C:\ mapped to the node through DOS_DRIVE_C, log C:\RA*N.LOG),
// MODEM.RA, EXITINFO.BBS, DORINFO1.DEF on COM1, USERON.BBS with the caller
// on node 3, and the door linked in beside its quiz file.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "support/door_process.h"

struct QuizCaller {
  std::string Name = "John Smith";
  std::string Handle = "Z\x81nder";  // code page 437: Zünder
  bool Ansi = true;
  bool Avatar = false;
  uint16_t Baud = 38400;
  uint16_t TimeLeft = 60;
  uint8_t StatusPage = 1;
};

class QuizNode {
 public:
  static constexpr int Node = 3;

  explicit QuizNode(const QuizCaller& caller = {});
  ~QuizNode();
  QuizNode(const QuizNode&) = delete;
  QuizNode& operator=(const QuizNode&) = delete;

  const std::string& Dir() const { return dir_; }
  void WriteFile(const std::string& name, const std::string& bytes) const;
  std::string ReadFile(const std::string& name) const;
  bool Has(const std::string& name) const;
  void Remove(const std::string& name) const;

  // QUIZ.CFG from its lines.
  void WriteQuiz(const std::vector<std::string>& lines) const;
  // EXITINFO.BBS as the BBS wrote it, before the door ran.
  const std::string& ExitInfoBefore() const { return exitInfo_; }
  std::string ExitInfo() const { return ReadFile("EXITINFO.BBS"); }
  // The lines of the node's log, each without its CR LF.
  std::vector<std::string> LogLines() const;
  std::string LogName() const { return "RA" + std::to_string(Node) + ".LOG"; }
  std::string ActivityName() const { return "UserDoes." + std::to_string(Node); }

  // The door as the BBS starts it here: the node as the current directory,
  // started by the path of the link beside QUIZ.CFG.
  std::unique_ptr<DoorProcess> Door() const;

 private:
  std::string dir_;
  std::string exitInfo_;
};

// The quiz most tests play: questions 1, 2 and 4 (3 is empty) at column 3
// from row 5, answer fields of 20 at column 40, marks at 62 and scores at
// 68, "RIGHT" and "WRONG" as the marks, and RESULT.TXT as the result file.
std::vector<std::string> StandardQuiz(const std::string& threshold);
// What the caller types for it: right, wrong (a trailing blank), right.
extern const char* const RightWrongRight;

// The bytes that show the empty answer field of width 20 to this caller.
std::string EmptyAnswerField(const QuizCaller& caller);
// Whether the needles occur in text in this order.
bool InOrder(const std::string& text, const std::vector<std::string>& needles);
// Row y (1-25) of the door's final local screen, from its standard error.
std::string LocalRow(const DoorRun& run, int y);
// n characters of row y from column x (both from 1) of the final local
// screen; the quiz rows of these tests are plain ASCII.
std::string LocalAt(const DoorRun& run, int x, int y, size_t n);

// One call: the door started, the first answer field awaited, what the
// caller types sent, and the end awaited. `whileWaiting` runs while the
// door waits in the first answer field.
struct QuizCall {
  DoorRun Run;
  bool FieldShown = false;
};
QuizCall PlayQuiz(const QuizNode& node, const QuizCaller& caller, const std::string& typed,
                  const std::function<void()>& whileWaiting = {});
