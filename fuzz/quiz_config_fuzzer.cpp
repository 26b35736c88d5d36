// An arbitrary quiz configuration file read and played: its 38 lines give
// every text, place, colour, length and mark of the quiz, so whatever they
// hold must leave the lines within 255 characters, every answer field on
// its row, and the cursor and the window on the screen while a caller
// answers each question.
//
// Input: a flags byte (bit 0 AVATAR, bit 1 ANSI), a count k and k bytes the
// caller types, then the file. The result file is never written (line 38
// may name any file); control-K codes, which could name any display file,
// are shown as blanks.
#include <algorithm>
#include <string>

#include "door/quiz.h"
#include "fuzz_kit.h"
#include "platform/pc/screen.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Input in(data, size);
  const uint8_t flags = in.Byte();
  std::string typed = in.Take(in.Byte());
  std::string file = in.Rest();
  for (char& c : file)
    if (c == '\x0B') c = ' ';

  fuzz::Reset();
  fuzz::WriteFile("QUIZ.CFG", file);
  fuzz::StartRemote(flags & 2, flags & 1, 10);
  Session.ProgramDir = fuzz::Scratch().string() + "/";
  SetString(ExitImage(), Xi::Handle, 35, "Z\x81nder");
  // Each answer ends with Enter, however the bytes before it go.
  for (int k = 0; k < 10; ++k) typed += '\r';
  fuzz::Line().Type(typed);

  fuzz::Check(QuizConfigExists(QuizConfigPath()), "the quiz file is there");
  fuzz::Guarded([] { ReadQuizConfig(); });
  for (int n = 1; n <= static_cast<int>(QuizLineCount); ++n) fuzz::Check(QuizLine(n).size() <= 255, "a quiz line");
  for (int k = 1; k <= 10; ++k) {
    // Wherever the field starts, it ends on its row before column 80 (a
    // field in column 80 itself keeps one character).
    for (int at : {1, static_cast<int>(QuizPlace(QuizItem::Answer, k).X), 79, 80}) {
      const int column = std::clamp(at, 1, 80);
      const int width = AnswerFieldWidth(QuizNumber(29), column);
      fuzz::Check(width >= 1 && (column + width <= 80 || (column == 80 && width == 1)), "the answer field on its row");
    }
  }
  fuzz::Guarded([] {
    RunQuiz();
    fuzz::CheckScreen();
    fuzz::CheckBuffers();
    fuzz::Check(Quiz.Score >= 0 && Quiz.Score <= 10, "the score");
    fuzz::Check(Quiz.Answer.size() <= 255, "the answer");
    CallerIsRecorded();
  });
  fuzz::CheckScreen();
  fuzz::CheckBuffers();
  return 0;
}
