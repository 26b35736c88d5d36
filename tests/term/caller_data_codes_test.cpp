// A caller's name or handle shown by a display code is text: codes in it,
// which a BBS may have let a caller type, are shown as written and never
// carried out.
#include <filesystem>

#include "platform/pc/screen.h"
#include "platform/pc/text_device.h"
#include "session/host_config.h"
#include "session/session.h"
#include "support/kit_fixture.h"
#include "term/control_codes.h"

namespace {

class CallerDataCodes : public KitTest {};

TEST_F(CallerDataCodes, ANameFullOfCodesIsShownAsWritten) {
  StartRemoteSession(true, false);
  SetByte(HostImage(), Cfg::ExternalCommands, 1);
  WriteFile("SECRET.ASC", "the sysop's own text\r\n");
  const std::string name = "A`S:`F14:\x0B!SECRET|";
  SetString(ExitImage(), Xi::UserName, 35, name);
  SetString(ExitImage(), Xi::Handle, 35, "\x18/bin/true|");
  Crt.LocalAttr = 7;
  CrtWrite('x');
  line.TakeSent();
  Write("\x06" "A \x06" "3");
  const std::string sent = line.TakeSent();
  EXPECT_EQ(sent, name + " \x18/bin/true|");
  EXPECT_EQ(Crt.LocalAttr, 7);
  EXPECT_EQ(ScreenCell(0, 0).Ch, 'x') << "no clear screen";
  EXPECT_TRUE(Codes.Command.empty());
  EXPECT_TRUE(Codes.FileName.empty());
}

}  // namespace
