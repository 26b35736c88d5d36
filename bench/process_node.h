#pragma once
// A node for the process benchmarks: the test suite's quiz node (host files,
// the caller, QUIZ.CFG) with a large quiz screen QUIZ.ANS, and the two doors
// that can show it: the quiz door itself, whose quiz screen has hot keys in
// force, and the benchmark binary in its door role, which runs the same
// start-up, shows the same screen without hot keys and opens the same
// answer field.
#include <memory>
#include <string>

#include "support/quiz_node.h"
#include "process_launch.h"

enum class HotKeys { InForce, None };
const char* HotKeysName(HotKeys hot);

class BenchNode {
 public:
  // screenBytes 0: a one-line quiz screen.
  explicit BenchNode(size_t screenBytes = 0, size_t screenLines = 1);

  const std::string& Dir() const { return node_.Dir(); }
  std::string ScreenPath() const { return Dir() + "/QUIZ.ANS"; }
  // The door as the BBS starts it on this node.
  Launch Door(LineKind line, HotKeys hot = HotKeys::InForce) const;
  // cat of the quiz screen into the same kind of connection.
  Launch Cat(LineKind line) const;

 private:
  QuizNode node_;
};

// What the caller sees once the first answer field is drawn.
std::string AnswerFieldFill();

