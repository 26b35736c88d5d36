// Appending to a DOS text file that other nodes append to at the same time
// (the quiz's result file): every line lands whole at the end.
#include "platform/dos/dos_files.h"
#include "support/kit_fixture.h"

namespace {

class DosTextAppend : public KitTest {};

TEST_F(DosTextAppend, TwoNodesAppendingAtOnceKeepBothLines) {
  WriteFile("RESULT.TXT", "FIRST\r\n");
  DosTextFile one, two;
  ASSERT_EQ(one.OpenAppend("result.txt"), 0);
  ASSERT_EQ(two.OpenAppend("result.txt"), 0);
  ASSERT_EQ(one.Write("ALPHA\r\n"), 0);
  ASSERT_EQ(two.Write("BETA\r\n"), 0);
  ASSERT_EQ(one.Write("GAMMA\r\n"), 0);
  one.Close();
  two.Close();
  EXPECT_EQ(ReadFile("RESULT.TXT"), "FIRST\r\nALPHA\r\nBETA\r\nGAMMA\r\n");
}

TEST_F(DosTextAppend, AnEndOfFileMarkIsWrittenOver) {
  WriteFile("RESULT.TXT", "FIRST\r\n\x1A");
  DosTextFile file;
  ASSERT_EQ(file.OpenAppend("RESULT.TXT"), 0);
  ASSERT_EQ(file.Write("ALPHA\r\n"), 0);
  file.Close();
  EXPECT_EQ(ReadFile("RESULT.TXT"), "FIRST\r\nALPHA\r\n");
}

TEST_F(DosTextAppend, AMissingFileIsNotCreated) {
  DosTextFile file;
  EXPECT_EQ(file.OpenAppend("RESULT.TXT"), 2);
  EXPECT_FALSE(std::filesystem::exists(Dir() / "RESULT.TXT"));
}

}  // namespace
