/*
 * Checks what clearing the screen or the rest of a line sends to the caller and does to the local
 * screen. A typical test opens a session, puts text and a colour in place, drops the bytes sent so
 * far, runs the clear and compares the line, the cells and the cursor. The second fixture adds a
 * node number and a system directory, because DoorClrScr also shows and deletes a message file
 * waiting there.
 */
#include <unistd.h>

#include "input/keys.h"
#include "session/host_config.h"
#include "session/session.h"
#include "term/terminal.h"
#include "term/term_test.h"

namespace {

class DoorClear : public KitTest {
 protected:
  // Something on the screen and a colour in force, so a clear shows.
  void Scribble() {
    Crt.LocalAttr = 0x1E;
    Term.RemoteAttr = 0x1E;
    for (char c : std::string("junk")) CrtWrite(static_cast<uint8_t>(c));
    // Dropped here, so that the next TakeSent holds the bytes of the clear alone.
    line.TakeSent();
  }
};

TEST_F(DoorClear, ClrScrSendsTheCallersClearAndLeavesCyanOnBlack) {
  struct ModeCase {
    bool Ansi, Avatar;
    uint8_t Host;
    std::string Expected;
  };
  const std::string colonErased = ":\b \b";
  // In the AVATAR rows 0x16 0x01 0x03 sets attribute 3 and 0x0C clears; a RemoteAccess caller with
  // both modes off gets them too.
  const ModeCase cases[] = {
      {true, false, HostRemoteAccess, colonErased + "\033[0;36m\033[2J\033[H"},
      {true, true, HostRemoteAccess, colonErased + B({0x16, 0x01, 0x03, 0x0C})},
      {false, true, HostRemoteAccess, colonErased + B({0x16, 0x01, 0x03, 0x0C})},
      {false, false, HostRemoteAccess, colonErased + B({0x16, 0x01, 0x03, 0x0C})},
      // Another host's plain caller knows no colour code: the form feed alone.
      {false, false, HostDropFile, colonErased + B({0x0C})},
      {true, false, HostDropFile, colonErased + "\033[0;36m\033[2J\033[H"},
      {false, true, HostDropFile, colonErased + B({0x16, 0x01, 0x03, 0x0C})},
  };
  StartRemoteSession();
  for (const auto& c : cases) {
    Session.HostState = c.Host;
    Session.AnsiMode = c.Ansi;
    Session.AvatarMode = c.Avatar;
    Scribble();
    Term.InsertMode = true;
    DoorClrScr();
    EXPECT_EQ(Hex(line.TakeSent()), Hex(c.Expected)) << c.Ansi << c.Avatar;
    EXPECT_EQ(Crt.LocalAttr, 3);
    EXPECT_EQ(Term.RemoteAttr, 3);
    EXPECT_EQ(ScreenRowText(1), "");
    EXPECT_EQ(ScreenCell(0, 0), (Cell{' ', 3}));
    EXPECT_EQ(Cursor(), std::make_pair(1, 1));
    // Insert mode ends just where the AVATAR colour bytes went out; after the ANSI clear or the
    // lone form feed it is still set.
    EXPECT_EQ(Term.InsertMode, !c.Avatar && (c.Ansi || c.Host == HostDropFile));
  }
}

TEST_F(DoorClear, WithoutClearAlwaysTheCallersSettingDecides) {
  StartRemoteSession(true, false);
  Term.ClearAlways = false;
  Scribble();
  DoorClrScr();
  EXPECT_EQ(line.TakeSent(), "");
  EXPECT_EQ(ScreenRowText(1), "junk");
  // With ClearAlways off, bit 0x02 of the caller's record allows the clear.
  Session.ExitInfo[Xi::Attribute] |= 0x02;
  DoorClrScr();
  EXPECT_EQ(line.TakeSent(), ":\b \b\033[0;36m\033[2J\033[H");
  Session.AnsiMode = false;  // a plain caller's bit does not count
  Scribble();
  DoorClrScr();
  EXPECT_EQ(line.TakeSent(), "");
}

TEST_F(DoorClear, BeforeTheDoorIsActiveOnlyTheLocalWindowIsCleared) {
  Scribble();
  DoorClrScr();
  EXPECT_EQ(ScreenRowText(1), "");
  EXPECT_EQ(Crt.LocalAttr, 0x1E);  // no colour change
  EXPECT_EQ(line.TakeSent(), "");
}

TEST_F(DoorClear, ClrEolInEachMode) {
  StartRemoteSession(true, true);
  Scribble();
  CrtGotoXY(3, 1);
  DoorClrEol();
  EXPECT_EQ(line.TakeSent(), B({0x16, 0x07}));
  EXPECT_EQ(ScreenRowText(1), "ju");
  Session.AvatarMode = false;
  DoorClrEol();
  EXPECT_EQ(line.TakeSent(), "\033[K");
}

TEST_F(DoorClear, ClrEolForAPlainCallerWritesBlanksUpToColumn80) {
  StartRemoteSession(false, false);
  CrtGotoXY(70, 5);
  DoorClrEol();
  // Columns 70 to 79 are blanked and the cursor stops on column 80, which is not written.
  EXPECT_EQ(line.TakeSent(), std::string(10, ' '));
  EXPECT_EQ(Cursor(), std::make_pair(80, 5));
}

class NodeMessages : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    Host.HostConfig[Cfg::MultiLine] = 1;
    OpenSession({.open = false, .nodeNumber = 3, .systemDir = Dir().string() + "/"});
  }
};

TEST_F(NodeMessages, AreShownWithPausesAndDeleted) {
  StartRemoteSession(true, false);
  WriteFile("NODE3.RA", "Hi from node 2\x01 more\r\nBye\r\n");
  Keys.RemoteBuffer = "x\r";  // the x is not Enter and is passed over
  DoorClrScr();
  const std::string clear = ":\b \b\033[0;36m\033[2J\033[H";
  // One clear comes before the message and one after it. The 0x01 in the file is not sent; it is
  // the pause that uses up the waiting keys.
  EXPECT_EQ(line.TakeSent(), clear + "Hi from node 2 more\r\nBye\r\n" + clear);
  EXPECT_TRUE(Keys.RemoteBuffer.empty());
  EXPECT_FALSE(std::filesystem::exists(Dir() / "NODE3.RA"));
}

TEST_F(NodeMessages, NeedTheMultiNodeFlag) {
  StartRemoteSession(true, false);
  Host.HostConfig[Cfg::MultiLine] = 0;
  WriteFile("NODE3.RA", "Hi\r\n");
  DoorClrScr();
  EXPECT_TRUE(std::filesystem::exists(Dir() / "NODE3.RA"));
}

TEST_F(NodeMessages, AFileThatCannotBeDeletedIsShownOnce) {
  StartRemoteSession(true, false);
  std::filesystem::create_directory(Dir() / "ro");
  Session.SystemDir = (Dir() / "ro").string() + "/";
  WriteFile("ro/NODE3.RA", "Once\r\n");
  // Without write permission on the directory the file can still be read but not removed from it.
  std::filesystem::permissions(Dir() / "ro", std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  if (access((Dir() / "ro").c_str(), W_OK) == 0) GTEST_SKIP() << "running with rights that ignore permissions";
  DoorClrScr();
  const std::string sent = line.TakeSent();
  // The first and last positions agree when the text occurs no more than once.
  EXPECT_EQ(sent.find("Once"), sent.rfind("Once"));
  std::filesystem::permissions(Dir() / "ro", std::filesystem::perms::owner_all);
}

}  // namespace
