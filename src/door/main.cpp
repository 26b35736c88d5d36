// The quiz door: the kit opens the session and closes it again, the quiz
// runs in between. `--check` only looks at the quiz file, before any
// session, since the kit would refuse an option it does not know.
#include <cstdio>
#include <string>
#include <string_view>

#include "door/quiz.h"
#include "door/quiz_check.h"
#include "door/quiz_texts.h"
#include <doorkit/door.h>

using namespace doorkit;

int main(int argc, char** argv) {
  if (argc == 2 && std::string_view(argv[1]) == "--check") {
    // Written with stdio: iostreams would cost every call of the door
    // their start-up, checked or not.
    std::string report;
    const int code = RunQuizCheck(argv[0], report);
    std::fwrite(report.data(), 1, report.size(), stdout);
    return code;
  }
  SetDoorUsage(QuizText::CheckUsage.Text());
  return RunDoor(argc, argv, QuizDoorInfo(), QuizMain);
}
