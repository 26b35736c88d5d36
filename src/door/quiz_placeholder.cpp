// Placeholders until the quiz files are written.
#include "door/quiz.h"
#include "session/lifecycle.h"

QuizState Quiz;
std::string Unscramble(const std::string& s) { return s; }
bool QuizConfigExists(const std::string&) { return false; }
void ReadQuizConfig() {}
void RunQuiz() {}
void MarkRight(int) {}
void MarkWrong(int) {}
void AppendResultLine() {}
void QuizMain() { DoorStartup(); }
