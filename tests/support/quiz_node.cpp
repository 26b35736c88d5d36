/*
 * Plays one scripted call on a quiz node and reads back what the door showed. WriteQuiz puts the
 * quiz file in place, PlayQuiz starts the door, waits for the first answer field and types, and
 * LocalRow and LocalAt pick the final screen out of the DoorRun it returns. StandardQuiz,
 * RightWrongRight and EmptyAnswerField describe the same quiz and have to change together.
 */
#include "support/quiz_node.h"

#include <sstream>

QuizNode::QuizNode(const QuizCaller& caller) : RaNode(caller, BuildDir() + "/quizdoor") {}

void QuizNode::WriteQuiz(const std::vector<std::string>& lines) const {
  std::string text;
  for (const auto& l : lines) text += l + "\r\n";
  WriteFile("QUIZ.CFG", text);
}

std::vector<std::string> StandardQuiz(const std::string& threshold) {
  // An entry's place is its line in QUIZ.CFG: question n is on line n and its answer on line n +
  // 10. Unused slots therefore stay as empty strings; leaving one out would shift everything after
  // it.
  return {
      "Which network linked the BBSes of the world?",  // 1
      "Who wrote the first BBS with Randy Suess?",     // 2
      "",                                              // 3: no such question
      "What is ESC [ 2 J a sequence of?",              // 4
      "", "", "", "", "", "",                          // 5-10
      "FidoNet",                                       // 11
      "Ward Christensen",                              // 12
      "",                                              // 13
      "ANSI",                                          // 14
      "", "", "", "", "", "",                          // 15-20
      "3", "5",                                        // questions at column 3 from row 5
      "40", "5",                                       // answers
      "62", "5",                                       // marks
      "68", "5",                                       // scores
      "20",                                            // answer length
      "RIGHT", "WRONG",                                // marks
      "15",                                            // question colour
      "14",                                            // answer colour
      "10", "12",                                      // right and wrong mark colours
      "11",                                            // score colour
      threshold,                                       // 37
      "RESULT.TXT",                                    // 38
  };
}

// A CR ends each answer, and the empty question 3 gets none. The first and last differ from the
// quiz's answers only in case, the middle one only by its trailing blank.
const char* const RightWrongRight = "fidonet\rWard Christensen \ransi\r";

std::string EmptyAnswerField(const QuizCaller& caller) {
  // AVATAR callers get the fill as one repeat code.
  if (caller.Avatar) return std::string("\x19.") + static_cast<char>(20);
  return std::string(20, '.');
}

bool InOrder(const std::string& text, const std::vector<std::string>& needles) {
  size_t at = 0;
  for (const auto& n : needles) {
    at = text.find(n, at);
    if (at == std::string::npos) return false;
    // The next search starts behind this match, so matches cannot overlap: "ab" then "ba" is not
    // found in "aba".
    at += n.size();
  }
  return true;
}

std::string LocalRow(const DoorRun& run, int y) {
  std::istringstream in(run.Stderr);
  std::string row;
  for (int i = 1; i <= y; ++i) {
    // A screen with fewer than y lines gives an empty row.
    if (!std::getline(in, row)) return "";
  }
  return row;
}

std::string LocalAt(const DoorRun& run, int x, int y, size_t n) {
  std::string row = LocalRow(run, y);
  // Padded first, because substr throws when it starts past the end and would return too little
  // near it. For x 62 and n 5 the row is made at least 66 long.
  if (row.size() < static_cast<size_t>(x - 1) + n) row.resize(static_cast<size_t>(x - 1) + n, ' ');
  return row.substr(static_cast<size_t>(x - 1), n);
}

QuizCall PlayQuiz(const QuizNode& node, const QuizCaller& caller, const std::string& typed,
                  const std::function<void()>& whileWaiting) {
  QuizCall call;
  auto door = node.Door();
  door->Start();
  // Keys typed while the quiz screen is still being shown are thrown away,
  // as a BBS does; a caller starts typing once the field is there.
  call.FieldShown = door->WaitFor(EmptyAnswerField(caller), std::chrono::seconds(20));
  if (call.FieldShown && whileWaiting) whileWaiting();
  if (call.FieldShown) door->Send(typed);
  // Reached even when the field never showed: nothing is typed then, but the run is still
  // collected, with FieldShown false.
  call.Run = door->Wait(std::chrono::seconds(30));
  return call;
}
