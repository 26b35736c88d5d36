#include "door/quiz.h"
#include "platform/base/run_error.h"
#include "session/session.h"
#include "support/kit_fixture.h"

namespace {
class QuizResult : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    SetString(ExitImage(), Xi::Handle, 35, "Night Owl");
    Quiz.Lines[37] = "RESULT.TXT";
  }
};
}  // namespace

TEST_F(QuizResult, AppendsTheUpperCasedHandleToWhatIsThere) {
  WriteFile("RESULT.TXT", "EARLIER CALLER\r\n");
  AppendResultLine();
  AppendResultLine();
  EXPECT_EQ(ReadFile("RESULT.TXT"), "EARLIER CALLER\r\nNIGHT OWL\r\nNIGHT OWL\r\n");
}

TEST_F(QuizResult, AMissingResultFileIsRunTimeError2AndIsNotCreated) {
  try {
    AppendResultLine();
    FAIL() << "no run-time error";
  } catch (const RunErrorRequest& error) {
    EXPECT_EQ(error.Code, 2);
  }
  EXPECT_FALSE(std::filesystem::exists(Dir() / "RESULT.TXT"));
}

TEST_F(QuizResult, AResultFileInAMissingDirectoryIsRunTimeError3) {
  Quiz.Lines[37] = "NOWHERE/RESULT.TXT";
  try {
    AppendResultLine();
    FAIL() << "no run-time error";
  } catch (const RunErrorRequest& error) {
    EXPECT_EQ(error.Code, 3);
  }
}

TEST_F(QuizResult, AnEmptyLine38RecordsNobodyAndEndsNothing) {
  for (const char* name : {"", "   "}) {
    Quiz.Lines[37] = name;
    EXPECT_NO_THROW(RecordCaller()) << "\"" << name << "\"";
  }
  // A name of blanks must not create a file either.
  EXPECT_TRUE(std::filesystem::is_empty(Dir()));
}

TEST_F(QuizResult, ANamedResultFileIsAppendedTo) {
  // Created empty first, because appending does not create it.
  WriteFile("RESULT.TXT", "");
  RecordCaller();
  EXPECT_EQ(ReadFile("RESULT.TXT"), "NIGHT OWL\r\n");
}
