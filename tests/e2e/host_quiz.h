#pragma once
// The quiz a caller plays through each BBS package: the standard quiz
// (support/quiz_node.h) with its last question answered by a greeting with two
// code page 437 letters, so that the caller's keys and the door's echo must
// survive the host's pump both ways.
#include <string>
#include <vector>

// Question 4 on row 8: "How does a German sysop sign off?", "Grüße".
std::vector<std::string> GreetingQuiz(const std::string& threshold);
extern const char* const Greeting;  // "Grüße" in code page 437

// A code page 437 text as the caller's terminal shows it and sends it:
// UTF-8, or code page 437 itself.
std::string AsCallerSees(const std::string& cp437, bool utf8Terminal);
// What the caller types, in the terminal's own encoding: right, wrong (a
// trailing blank), right.
std::string GreetingAnswers(bool utf8Terminal);
// What the caller types before hanging up: the first answer only.
std::string FirstAnswer();
