// A node message line that begins with the centring code comes out
// centred, exactly as the same line does in a display file: the whole line
// counts, also when it holds a wait for Enter.
#include "input/keys.h"
#include "session/host_config.h"
#include "session/session.h"
#include "term/terminal.h"
#include "term/term_test.h"
#include "texts/display_file.h"

namespace {

struct CentredCase {
  const char* Title;
  std::string Line;
  std::string Keys;  // the caller's Enter for each wait
  int Column;        // where the visible text starts
  std::string Visible;
};
void PrintTo(const CentredCase& c, std::ostream* os) { *os << c.Title; }

const CentredCase Cases[] = {
    {"Plain", "`C:Hello", "", 39, "Hello"},
    {"LowerCaseCode", "`c:Hello", "", 39, "Hello"},
    {"WaitForEnterInside", "`C:Hel\x01lo", "\r", 38, "Hello"},
    {"ColourAndWait", "`C:`F14:Yellow\x01 and more", "\r", 33, "Yellow and more"},
};

class NodeMessageCentring : public KitTest, public ::testing::WithParamInterface<CentredCase> {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    Host.HostConfig[Cfg::MultiLine] = 1;
    Session.SystemDir = Dir().string() + "/";
    Session.NodeNumber = 3;
    StartRemoteSession(true, false);
  }
};

TEST_P(NodeMessageCentring, ComesOutAsInADisplayFile) {
  const CentredCase& c = GetParam();
  WriteFile("LINE.ASC", c.Line + "\r\n");
  DoorClrScr();
  line.TakeSent();
  Keys.RemoteBuffer = c.Keys;
  ASSERT_EQ(DisplayFile("LINE", "", 0), DisplayResult::Done);
  const std::string fromFile = line.TakeSent();
  EXPECT_EQ(ScreenRowText(1), std::string(static_cast<size_t>(c.Column - 1), ' ') + c.Visible);

  DoorClrScr();
  const std::string clear = line.TakeSent();
  Keys.RemoteBuffer = c.Keys;
  WriteFile("NODE3.RA", c.Line + "\r\n");
  DoorClrScr();
  EXPECT_EQ(line.TakeSent(), clear + fromFile + clear);
  EXPECT_TRUE(Keys.RemoteBuffer.empty());
}

INSTANTIATE_TEST_SUITE_P(Lines, NodeMessageCentring, ::testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.Title); });

}  // namespace
