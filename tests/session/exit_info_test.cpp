/*
 * Covers the life of the EXITINFO.BBS record: ReadExitInfo fills the image in Session.ExitInfo,
 * and WriteExitInfo stamps it and puts it back on disk. The tests plant a file where needed, call
 * the two in that order, and compare the image or the bytes left behind. Writing depends on an
 * earlier successful read, which Session.ExitInfoLoaded records. A failed read halts the door with
 * a message on the local screen, while a failed open for writing is shown there and returned to
 * the caller.
 */
#include "platform/dos/dos_files.h"
#include "platform/base/run_error.h"
#include "platform/pc/screen.h"
#include "session/exit_codes.h"
#include "session/host_files.h"
#include "support/kit_fixture.h"

namespace {

class ExitInfoTest : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    OpenSession({.open = false, .exitInfoPath = "EXITINFO.BBS"});
  }
};

TEST_F(ExitInfoTest, WriteBackChangesOnlyTheTimeStampAndKeepsTheTail) {
  std::string original(Xi::Size + 100, '\0');
  // 7 shares no factor with 256, so the pattern runs through 256 different bytes before it
  // repeats. A byte that was shifted, blanked or left out therefore shows in the comparison.
  for (size_t i = 0; i < original.size(); ++i) original[i] = static_cast<char>(i * 7 + 3);
  // The read raises a time left of zero to one. A known 45 keeps that rule from changing a byte of
  // the file.
  SetWord(Image(reinterpret_cast<uint8_t*>(original.data()), original.size()), Xi::TimeLeft, 45);
  WriteFile("EXITINFO.BBS", original);
  clock.Set(1996, 7, 4, 9, 5, 7);
  ReadExitInfo();
  EXPECT_TRUE(Session.ExitInfoLoaded);
  WriteExitInfo();
  const std::string after = ReadFile("EXITINFO.BBS");
  ASSERT_EQ(after.size(), original.size());
  for (size_t i = 0; i < after.size(); ++i) {
    // The stamp is a length byte and five characters, so six offsets may differ.
    if (i < Xi::TimeStamp || i > Xi::TimeStamp + 5) {
      EXPECT_EQ(after[i], original[i]) << "offset " << i;
    }
  }
  // The literal is split because a hex escape takes every hex digit after it, and would swallow
  // the 09.
  EXPECT_EQ(after.substr(Xi::TimeStamp, 6), "\x05" "09:05");
}

TEST_F(ExitInfoTest, TimeLeftZeroBecomesOneAndIsWrittenBack) {
  WriteFile("EXITINFO.BBS", NoFill(Xi::Size));
  ReadExitInfo();
  EXPECT_EQ(GetWord(ExitImage(), Xi::TimeLeft), 1);
  WriteExitInfo();
  const std::string after = ReadFile("EXITINFO.BBS");
  EXPECT_EQ(GetWord(ConstImage(reinterpret_cast<const uint8_t*>(after.data()), after.size()), Xi::TimeLeft), 1);
}

TEST_F(ExitInfoTest, TerminalModesFromTheAttributeBytes) {
  struct Case {
    uint8_t Attr, Attr2;
    bool Ansi, Avatar;
  };
  // ANSI hangs on bit 3 of the first byte (8) and AVATAR on bit 1 of the second (2). 0xF7 and 0xFD
  // set every bit except those, which shows that no other bit turns a mode on.
  const Case cases[] = {{8, 0, true, false}, {0, 2, false, true}, {0xF7, 0xFD, false, false}, {0xFF, 0xFF, true, true}};
  for (const Case& c : cases) {
    WriteFile("EXITINFO.BBS",
              BuildHostFile("exitinfo", FieldLine("attributes", c.Attr) + FieldLine("attributes_2", c.Attr2)));
    ReadExitInfo();
    EXPECT_EQ(Session.AnsiMode, c.Ansi) << +c.Attr;
    EXPECT_EQ(Session.AvatarMode, c.Avatar) << +c.Attr2;
  }
}

TEST_F(ExitInfoTest, ShortFileLeavesTheRestOfTheImage) {
  WriteFile("EXITINFO.BBS", std::string("\x60\x09", 2));
  Session.ExitInfo[Xi::StatusPage] = 0;
  ReadExitInfo();
  // The two bytes are a little-endian word: 0x0960 is 2400.
  EXPECT_EQ(GetWord(ExitImage(), Xi::Baud), 2400);
  EXPECT_EQ(Session.ExitInfo[Xi::StatusPage], 0);
  WriteExitInfo();
  // The whole record is written, although only two bytes were read.
  EXPECT_EQ(ReadFile("EXITINFO.BBS").size(), Xi::Size);
}

TEST_F(ExitInfoTest, MissingFileEndsWithTheReadMessage) {
  EXPECT_EQ(HaltCode(ReadExitInfo), DoorExit::HostFilesUnusable);
  EXPECT_EQ(ScreenRowText(1), " \xFE Error opening EXITINFO.BBS! (READ)");
  EXPECT_FALSE(Session.ExitInfoLoaded);
}

TEST_F(ExitInfoTest, NothingIsWrittenForARecordNeverLoaded) {
  // HaltCode returns -1 when the call comes back normally, so 0 means that WriteExitInfo itself
  // ends the program here.
  EXPECT_EQ(HaltCode(WriteExitInfo), 0);
  EXPECT_FALSE(std::filesystem::exists(Dir() / "EXITINFO.BBS"));
}

TEST_F(ExitInfoTest, WriteOpenFailureTellsTheSysop) {
  WriteFile("EXITINFO.BBS", NoFill(Xi::Size));
  ReadExitInfo();
  // Another node holds it with writing denied: the exclusive open fails.
  DosFile other;
  // Reading stays open to others under DenyWrite, but the door needs write access and is refused.
  ASSERT_EQ(other.Open("EXITINFO.BBS", FileMode::ReadOnly | FileMode::DenyWrite), 0);
  Session.ExitInfoPath = "EXITINFO.BBS";
  const FileOutcome outcome = WriteExitInfo();
  EXPECT_EQ(outcome.DosError, DosError::AccessDenied);
  EXPECT_EQ(outcome.LinuxPath, "EXITINFO.BBS");
  EXPECT_EQ(ScreenRowText(1), "Error while opening: EXITINFO.BBS (Write)");
  EXPECT_EQ(ScreenRowText(2), "Please check this out and run again.");
  EXPECT_EQ(Crt.Bells, 3u);
  EXPECT_EQ(ReadFile("EXITINFO.BBS"), NoFill(Xi::Size));
}

TEST_F(ExitInfoTest, ReadIsRefusedWhileAnotherHoldsTheFileExclusively) {
  WriteFile("EXITINFO.BBS", NoFill(Xi::Size));
  DosFile writer;
  ASSERT_EQ(writer.Open("EXITINFO.BBS", FileMode::ReadWrite | FileMode::DenyAll), 0);
  // DenyAll shuts out readers as well, and the door ends just as it does for a missing file.
  EXPECT_EQ(HaltCode(ReadExitInfo), DoorExit::HostFilesUnusable);
  EXPECT_EQ(ScreenRowText(1), " \xFE Error opening EXITINFO.BBS! (READ)");
}

}  // namespace
