#include "process_node.h"

#include <filesystem>

#include "support/door_process.h"

namespace {

// Pieces of art lines; none holds a dot (the answer field's fill), a
// backquote or a control-F or control-K code, as plain art files do not.
const char* const Pieces[] = {
    "\x1b[1;33;44m", "\xc9\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xbb", "\x1b[0m", "  ", "\x1b[36mThe ", "\x1b[1mquiz",
    "\x1b[0m door ", "\xb0\xb1\xb2\xdb", "\x1b[5;31mnew!", "\x1b[10C", "\x1b[32mcall us ", "\x1b[1;34m\xba",
    " plain text with a few words ", "\x1b[35mcoloured", "\x1b[K", "\xdc\xdf\xdb\xdb\xdf\xdc", "\x1b[37;40m",
    "\x1b[12;30H", "\xc4\xc4\xc4\xc4\xc4\xc4", "\x1b[0;1;32mFidoNet ", "\xb3 ", "\x1b[2;41m  ",
};
constexpr size_t PieceCount = sizeof Pieces / sizeof Pieces[0];

}  // namespace

std::string QuizScreenArt(size_t bytes, size_t lines) {
  std::string art;
  art.reserve(bytes);
  size_t piece = 0;
  for (size_t i = 0; i < lines; ++i) {
    // Line lengths spread the bytes evenly, CR LF included.
    const size_t end = (i + 1) * bytes / lines;
    const size_t room = end - art.size() - 2;
    std::string line;
    for (;;) {
      const std::string next = Pieces[piece % PieceCount];
      if (line.size() + next.size() > room) break;
      line += next;
      piece = piece * 7 % 23 + 1;  // a fixed walk through the pieces
    }
    line.resize(room, ' ');
    art += line;
    art += "\r\n";
  }
  return art;
}

const char* HotKeysName(HotKeys hot) { return hot == HotKeys::InForce ? "hot keys" : "no hot keys"; }

std::string AnswerFieldFill() { return EmptyAnswerField(QuizCaller{}); }

BenchNode::BenchNode(size_t screenBytes, size_t screenLines) {
  node_.WriteQuiz(StandardQuiz("0"));
  node_.WriteFile("QUIZ.ANS", screenBytes == 0 ? std::string("\x1b[1;33mQUIZ\x1b[0m\r\n")
                                               : QuizScreenArt(screenBytes, screenLines));
  std::filesystem::create_symlink(BuildDir() + "/door_bench", Dir() + "/plaindoor");
}

Launch BenchNode::Door(LineKind line, HotKeys hot) const {
  Launch l;
  l.Program = Dir() + (hot == HotKeys::InForce ? "/quizdoor" : "/plaindoor");
  l.Cwd = Dir();
  l.Env["DOS_DRIVE_C"] = Dir();
  l.Env["FOSSIL_COM1"] = "fd:3";
  if (hot == HotKeys::None) l.Env[DoorRoleVariable] = "plain-screen-door";
  l.Line = line;
  return l;
}

Launch BenchNode::Cat(LineKind line) const {
  Launch l;
  l.Program = "/bin/cat";
  l.Args = {ScreenPath()};
  l.Cwd = Dir();
  l.Line = line;
  l.LineFdInChild = 1;
  return l;
}
