/*
 * Writes a quiz node with its opening screen and describes, as Launch values, how a door or cat is
 * started in it; a LaunchedProcess does the starting.
 */
#include "process_node.h"

#include <filesystem>

#include "screen_art.h"
#include "support/door_process.h"

const char* HotKeysName(HotKeys hot) { return hot == HotKeys::InForce ? "hot keys" : "no hot keys"; }

std::string AnswerFieldFill() { return EmptyAnswerField(QuizCaller{}); }

BenchNode::BenchNode(size_t screenBytes, size_t screenLines) {
  node_.WriteQuiz(StandardQuiz("0"));
  node_.WriteFile("QUIZ.ANS", screenBytes == 0 ? std::string("\x1b[1;33mQUIZ\x1b[0m\r\n")
                                               : QuizScreenArt(screenBytes, screenLines));
  std::filesystem::create_symlink(BuildDir() + "/plaindoor", Dir() + "/plaindoor");
}

Launch BenchNode::Door(LineKind line, HotKeys hot) const {
  Launch l;
  l.Program = Dir() + (hot == HotKeys::InForce ? "/quizdoor" : "/plaindoor");
  l.Cwd = Dir();
  l.Env["DOS_DRIVE_C"] = Dir();
  // Must agree with LineFdInChild, which stays at its default of 3 here.
  l.Env["FOSSIL_COM1"] = "fd:3";
  l.Line = line;
  return l;
}

Launch BenchNode::Cat(LineKind line) const {
  Launch l;
  l.Program = "/bin/cat";
  l.Args = {ScreenPath()};
  l.Cwd = Dir();
  l.Line = line;
  // cat writes to standard output, so the connection goes there.
  l.LineFdInChild = 1;
  return l;
}
