/*
 * Runs the DOS file layer against real files in a per-test directory, which is also the current
 * directory, so relative names resolve there. The fixture lays down mixed-case names, and the
 * tests reach them through DOS spellings, first as mapped path strings and then through opens,
 * appends, text reads and directory changes. Most calls return 0 or a DOS error number, so the
 * expectations compare plain integers.
 */
#include "platform/dos/dos_files.h"

#include <filesystem>

#include "session/host_files.h"
#include "support/kit_fixture.h"

namespace {

class DosFilesTest : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    std::filesystem::create_directories(Dir() / "Ra" / "Nodes");
    WriteFile("Ra/Nodes/Config.Ra", "config");
    // These two names differ only in case, so the tree needs a case-sensitive file system; on any
    // other the second write would overwrite the first.
    WriteFile("exact.txt", "lower");
    WriteFile("EXACT.TXT", "upper");
  }
};

TEST_F(DosFilesTest, ComponentsAreFoundWhateverTheirCaseExactFirst) {
  const std::pair<std::string, std::string> cases[] = {
      {"RA\\NODES\\CONFIG.RA", "Ra/Nodes/Config.Ra"},
      {"ra/nodes/config.ra", "Ra/Nodes/Config.Ra"},
      {"Ra\\Nodes\\", "Ra/Nodes/"},
      {"RA\\NODES\\NEW.LOG", "Ra/Nodes/NEW.LOG"},  // a new file keeps its name as given
      {"RA\\MISSING\\X.Y", "Ra/MISSING/X.Y"},
      {"exact.txt", "exact.txt"},
      {"EXACT.TXT", "EXACT.TXT"},
  };
  for (const auto& [dos, linux] : cases) EXPECT_EQ(MapDosPath(dos), linux) << dos;
  const std::string absolute = Dir().string() + "\\ra\\NODES\\config.RA";
  EXPECT_EQ(MapDosPath(absolute), (Dir() / "Ra" / "Nodes" / "Config.Ra").string());
}

TEST_F(DosFilesTest, DriveLettersMapThroughTheEnvironment) {
  // The value ends in a slash and the DOS path brings its own after the colon, yet the expected
  // result has just one between them.
  ScopedEnv drive("DOS_DRIVE_C", Dir().string() + "/");
  EXPECT_EQ(MapDosPath("C:\\RA\\NODES\\CONFIG.RA"), (Dir() / "Ra" / "Nodes" / "Config.Ra").string());
  EXPECT_EQ(MapDosPath("c:\\ra"), (Dir() / "Ra").string());
  unsetenv("DOS_DRIVE_Q");
  EXPECT_EQ(MapDosPath("Q:\\TMP"), "/tmp");  // unset: the root
  DosFile file;
  ASSERT_EQ(file.Open("C:\\RA\\NODES\\CONFIG.RA", FileMode::ReadOnly), 0);
  char buf[6];
  EXPECT_EQ(file.ReadExact(buf, 6), 0);
  EXPECT_EQ(std::string(buf, 6), "config");
}

TEST_F(DosFilesTest, ErrorNumbersAsDosGivesThem) {
  DosFile file;
  EXPECT_EQ(file.Open("nothing.here", FileMode::ReadOnly), 2);
  EXPECT_EQ(file.Open("no/such/dir/x", FileMode::ReadOnly), 3);
  EXPECT_EQ(file.Open("Ra", FileMode::ReadOnly), 5);
  // All three opens above failed, so this read meets a file that is not open: it returns -1 and
  // LastError gives 103.
  EXPECT_EQ(file.Read(nullptr, 0), -1);
  EXPECT_EQ(file.LastError(), 103);
  EXPECT_EQ(DosDeleteFile("nothing.here"), 2);
}

struct SharingCase {
  uint8_t Holder;
  uint8_t Other;
  int Expected;
};

TEST_F(DosFilesTest, SharingModesRefuseConflictingOpensWithError5) {
  using namespace FileMode;
  // Order matters: a DenyAll holder refuses a later ReadOnly | DenyNone open, but the last row
  // lets DenyAll in after a DenyNone reader.
  const SharingCase cases[] = {
      {ReadOnly | DenyWrite, ReadOnly | DenyWrite, 0},
      {ReadOnly | DenyWrite, ReadOnly | DenyNone, 0},
      {ReadOnly | DenyWrite, ReadWrite | DenyAll, 5},
      {ReadOnly | DenyWrite, ReadWrite | DenyNone, 5},
      {ReadWrite | DenyAll, ReadOnly | DenyWrite, 5},
      {ReadWrite | DenyAll, ReadOnly | DenyNone, 5},
      {ReadWrite | DenyAll, ReadWrite | DenyAll, 5},
      {ReadWrite | DenyNone, ReadWrite | DenyNone, 0},
      {ReadOnly | DenyNone, ReadWrite | DenyAll, 0},
  };
  for (const auto& c : cases) {
    DosFile holder, other;
    ASSERT_EQ(holder.Open("exact.txt", c.Holder), 0);
    // The unary plus turns the uint8_t into an int, so the stream prints a number and not a
    // character.
    EXPECT_EQ(other.Open("exact.txt", c.Other), c.Expected) << std::hex << +c.Holder << " then " << +c.Other;
    holder.Close();
    EXPECT_EQ(other.Open("exact.txt", c.Other), 0) << "after the holder closed";
  }
}

TEST_F(DosFilesTest, AppendCreatesAndNeverTruncates) {
  DosFile log;
  ASSERT_EQ(log.OpenAppend("ra/nodes/door.log"), 0);
  ASSERT_EQ(log.Write("one\r\n", 5), 0);
  log.Close();
  ASSERT_EQ(log.OpenAppend("RA/NODES/DOOR.LOG"), 0);  // the same file, found by name
  ASSERT_EQ(log.Write("two\r\n", 5), 0);
  log.Close();
  EXPECT_EQ(ReadFile("Ra/Nodes/door.log"), "one\r\ntwo\r\n");
  EXPECT_EQ(log.OpenAppend("Ra"), 5);
}

TEST_F(DosFilesTest, TextFilesReadDosLines) {
  // The literal is split after \x1A because a hex escape takes every hex digit that follows, and
  // "after" begins with two.
  WriteFile("t.txt", "one\r\ntwo\nthree\rfour is long\r\n\x1A" "after");
  DosTextFile text;
  ASSERT_EQ(text.OpenRead("T.TXT"), 0);
  EXPECT_EQ(text.ReadLine(), "one");
  EXPECT_EQ(text.ReadLine(), "two");
  EXPECT_EQ(text.ReadLine(), "three");
  // The limit cuts the line and drops the rest: " is long" does not come back from the next read.
  EXPECT_EQ(text.ReadLine(4), "four");
  EXPECT_EQ(text.ReadLine(), std::nullopt);  // Ctrl-Z ends the text
}

TEST_F(DosFilesTest, FullPathsAndDirectoryChanges) {
  EXPECT_EQ(DosFullPath("C:\\RA\\X"), "C:\\RA\\X");
  EXPECT_EQ(DosFullPath("/srv/x"), "/srv/x");
  EXPECT_EQ(DosFullPath("X.BBS"), Dir().string() + "/X.BBS");
  // Later relative names resolve from Ra/Nodes, which is why CONFIG.RA is found without a path.
  EXPECT_EQ(DosChDir("ra\\nodes"), 0);
  EXPECT_EQ(DosGetCwd(), (Dir() / "Ra" / "Nodes").string());
  EXPECT_EQ(DosChDir("missing"), 3);
  EXPECT_TRUE(DosFileExists("CONFIG.RA"));
  EXPECT_TRUE(DosFileExists(".."));
  EXPECT_FALSE(DosFileExists("MODEM.RA"));
}

}  // namespace
