// A node message is text another node left, often typed by another caller.
// Shown through the output chain it keeps its colours and facts, but the
// two codes that reach beyond the screens, running a program and showing a
// named file, are not carried out: the text is not the sysop's.
#include <sys/stat.h>

#include <filesystem>

#include "session/host_config.h"
#include "session/session.h"
#include "support/kit_fixture.h"
#include "term/control_codes.h"
#include "term/terminal.h"

namespace {

class NodeMessageCodes : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    Host.HostConfig[Cfg::MultiLine] = 1;
    SetByte(HostImage(), Cfg::ExternalCommands, 1);  // display files may run programs
    WriteFile("EXITINFO.BBS", std::string(Xi::Size, '\0'));
    OpenSession({.open = false,
                 .nodeNumber = 3,
                 .systemDir = Dir().string() + "/",
                 .startDir = Dir().string(),
                 .exitInfoPath = (Dir() / "EXITINFO.BBS").string(),
                 .exitInfoLoaded = true});
    WriteFile("prog.sh", "#!/bin/sh\ntouch ran\n");
    chmod((Dir() / "prog.sh").c_str(), 0755);
    WriteFile("SECRET.ASC", "the sysop's own text\r\n");
  }
};

TEST_F(NodeMessageCodes, NeitherRunAProgramNorShowAFile) {
  StartRemoteSession(true, false);
  WriteFile("NODE3.RA", "Hi \x18" + (Dir() / "prog.sh").string() + "| there\r\n\x0B!SECRET| and `F14:colour \x06" "A\r\n");
  SetString(ExitImage(), Xi::UserName, 35, "John Smith");
  DoorClrScr();
  const std::string sent = line.TakeSent();
  EXPECT_FALSE(std::filesystem::exists(Dir() / "ran"));
  EXPECT_EQ(sent.find("the sysop's own text"), std::string::npos);
  EXPECT_NE(sent.find("colour John Smith"), std::string::npos) << "colours and facts still work";
  EXPECT_NE(sent.find("\033[1;33m"), std::string::npos);
  EXPECT_TRUE(Codes.Command.empty());
  EXPECT_TRUE(Codes.FileName.empty());
  EXPECT_FALSE(std::filesystem::exists(Dir() / "NODE3.RA"));
}

TEST_F(NodeMessageCodes, TheDoorsOwnOutputStillRunsThemAfterwards) {
  StartRemoteSession(true, false);
  WriteFile("NODE3.RA", "Hi\r\n");
  DoorClrScr();
  Write("\x0B!SECRET|");
  EXPECT_NE(line.TakeSent().find("the sysop's own text"), std::string::npos);
}

}  // namespace
