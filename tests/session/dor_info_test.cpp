/*
 * Tests how a session learns its COM port from DORINFO1.DEF and its node from USERON.BBS, and how
 * it writes its own USERON.BBS record back. ReadDorInfo does both lookups and leaves the record
 * and its index in the session. UpdateUserOn then relies on that state, so it must come after the
 * read. The fixture keeps the working and system directories apart, so a result shows which one
 * was searched.
 */
#include "session/dor_info.h"
#include "session/host_files.h"
#include "session/user_on.h"
#include "support/kit_fixture.h"

namespace {

class DorInfoTest : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    std::filesystem::create_directory(Dir() / "sys");
    OpenSession({.open = false,
                 .userName = "John Smith",
                 .workDir = Dir().string() + "/",
                 .systemDir = (Dir() / "sys").string() + "/"});
    Host.HostConfig[Cfg::MultiLine] = 1;
    SetString(ExitImage(), Xi::Handle, 35, "Jack");
    SetString(ExitImage(), Xi::Location, 25, "Springfield");
  }
  void WriteDorInfo(const std::string& path, const std::string& portLine) {
    WriteFile(path, "THE BBS\r\nJOHN\r\nSMITH\r\n" + portLine + "\r\n2400 BAUD,N,8,1\r\n");
  }
};

TEST_F(DorInfoTest, PortFromTheFourthLine) {
  // One digit after COM is read, so COM12 gives port 1.
  const std::pair<const char*, uint8_t> cases[] = {{"COM2", 2}, {"COM0", 0}, {"COM1", 1}, {"COM12", 1}};
  for (auto [line, port] : cases) {
    // No row expects 9, so a port that was not written shows up.
    Session.ComPort = 9;
    WriteDorInfo("DORINFO1.DEF", line);
    ReadDorInfo();
    EXPECT_EQ(Session.ComPort, port) << line;
    EXPECT_TRUE(Session.DorInfoRead);
  }
}

TEST_F(DorInfoTest, MultiNodeReadsTheCurrentDirectoryElseTheSystemDirectory) {
  // The two files differ in port, which tells them apart, and in letter case, which must not
  // matter on a file system that distinguishes it.
  WriteDorInfo("dorinfo1.def", "COM3");
  WriteDorInfo("sys/DorInfo1.Def", "COM4");
  ReadDorInfo();
  EXPECT_EQ(Session.ComPort, 3);
  Host.HostConfig[Cfg::MultiLine] = 0;
  ReadDorInfo();
  EXPECT_EQ(Session.ComPort, 4);
}

TEST_F(DorInfoTest, MissingFilesChangeNothing) {
  ReadDorInfo();
  EXPECT_EQ(Session.ComPort, 0);
  EXPECT_EQ(Session.NodeNumber, 1);
  EXPECT_FALSE(Session.DorInfoRead);
}

TEST_F(DorInfoTest, ShortPortLineKeepsThePort) {
  Session.ComPort = 2;
  // The file ends before the fourth line, so the port set above has to survive.
  WriteFile("DORINFO1.DEF", "A\r\nB\r\n");
  ReadDorInfo();
  EXPECT_EQ(Session.ComPort, 2);
}

struct UserOnCase {
  const char* Name;
  uint8_t Node;
  int32_t Index;
};

TEST_F(DorInfoTest, NodeFromTheCallersEntryExactCaseLastMatchWins) {
  WriteFile("sys/USERON.BBS", UserOnRecord("Mary Major", 1) + UserOnRecord("john smith", 2) +
                                  UserOnRecord("", 3) + UserOnRecord("John Smith", 4) +
                                  UserOnRecord("Anna Bell", 5) + UserOnRecord("Anna Bell", 6));
  // Indexes count from 0, so the sixth record has index 5. "JOHN SMITH" matches neither spelling
  // in the file and keeps node 1.
  const UserOnCase cases[] = {{"John Smith", 4, 3}, {"JOHN SMITH", 1, 0}, {"Anna Bell", 6, 5}, {"Nobody", 1, 0}};
  for (const auto& c : cases) {
    // A name without a match must leave these values alone, so they cannot be carried over from
    // the previous row.
    Session.NodeNumber = 1;
    Session.UserOnIndex = 0;
    Session.UserOnFound = false;
    SetString(ExitImage(), Xi::UserName, 35, c.Name);
    ReadDorInfo();
    EXPECT_EQ(Session.NodeNumber, c.Node) << c.Name;
    EXPECT_EQ(Session.UserOnIndex, c.Index) << c.Name;
  }
}

TEST_F(DorInfoTest, PartialLastRecordEndsTheScanQuietly) {
  // The cut record carries the caller's name and node 7; reading it as a match would replace node
  // 2.
  WriteFile("sys/USERON.BBS", UserOnRecord("John Smith", 2) + UserOnRecord("John Smith", 7).substr(0, 100));
  ReadDorInfo();
  EXPECT_EQ(Session.NodeNumber, 2);
}

TEST_F(DorInfoTest, UpdateWritesOnlyTheCallersRecordInPlace) {
  std::string other = UserOnRecord("Mary Major", 1, "MM");
  other[150] = '\x5A';  // bytes the door does not know stay
  std::string mine = UserOnRecord("John Smith", 2);
  mine[200] = '\x33';
  // The caller is third of four, so a write at a wrong offset or of a wrong length damages a
  // neighbour.
  const std::string before = other + other + mine + other;
  WriteFile("sys/USERON.BBS", before);
  ReadDorInfo();
  ASSERT_EQ(Session.UserOnIndex, 2);
  Session.UserOnRecord[101] = 5;  // the status a running program sets
  SetString(Image(Session.UserOnRecord), 103, 10, "In a door");
  UpdateUserOn();
  const std::string after = ReadFile("sys/USERON.BBS");
  ASSERT_EQ(after.size(), before.size());
  EXPECT_EQ(after.substr(0, 2 * UserOnRecordSize), before.substr(0, 2 * UserOnRecordSize));
  EXPECT_EQ(after.substr(3 * UserOnRecordSize), before.substr(3 * UserOnRecordSize));
  ConstImage rec(reinterpret_cast<const uint8_t*>(after.data()) + 2 * UserOnRecordSize, UserOnRecordSize);
  EXPECT_EQ(GetString(rec, 0, 35), "John Smith");
  EXPECT_EQ(GetString(rec, 36, 35), "Jack");
  EXPECT_EQ(GetString(rec, 75, 25), "Springfield");
  EXPECT_EQ(GetByte(rec, 72), 2);
  EXPECT_EQ(GetByte(rec, 101), 5);
  EXPECT_EQ(GetString(rec, 103, 10), "In a door");
  // The unknown byte survives, so the record was changed from what had been read, not built anew.
  EXPECT_EQ(GetByte(rec, 200), 0x33);
}

TEST_F(DorInfoTest, UpdateWithoutAnEntryOfOurOwnWritesNothing) {
  // Without a match the index stays 0, which is also Mary Major's place; writing by index alone
  // would overwrite her record.
  const std::string before = UserOnRecord("Mary Major", 1) + UserOnRecord("Anna Bell", 2);
  WriteFile("sys/USERON.BBS", before);
  ReadDorInfo();
  UpdateUserOn();
  EXPECT_EQ(ReadFile("sys/USERON.BBS"), before);
}

}  // namespace
