/*
 * Builds the quiz and the caller's keys for it from one greeting constant, so the expected and
 * typed answers agree.
 */
#include "e2e/host_quiz.h"

#include "support/quiz_node.h"
#include "support/host_pump.h"

// Split in two because \xE1 would otherwise take the e as another hex digit.
const char* const Greeting =
    "Gr\x81\xE1"
    "e";

std::vector<std::string> GreetingQuiz(const std::string& threshold) {
  std::vector<std::string> lines = StandardQuiz(threshold);
  // Indexing is unchecked, so the standard quiz must have at least 14 lines.
  lines[3] = "How does a German sysop sign off?";
  lines[13] = Greeting;
  return lines;
}

std::string AsCallerSees(const std::string& cp437, bool utf8Terminal) {
  return utf8Terminal ? Cp437AsUtf8(cp437) : cp437;
}

std::string GreetingAnswers(bool utf8Terminal) {
  return "fidonet\rWard Christensen \r" + AsCallerSees(Greeting, utf8Terminal) + "\r";
}

std::string FirstAnswer() { return "fidonet\r"; }
