// A node message is written a character at a time, each its own write, so
// a line that begins with the centring code is not centred as a display
// file's line is: no write begins with the whole code, and the code itself
// gives no output. The message shows as it stands, from column 1, and a
// wait for Enter inside it still waits.
#include "input/keys.h"
#include "session/host_config.h"
#include "session/session.h"
#include "term/terminal.h"
#include "term/term_test.h"
#include "texts/display_file.h"

namespace {

struct NodeLineCase {
  const char* Title;
  std::string Line;
  std::string Keys;      // the caller's Enter for each wait
  int FileColumn;        // where the same line from a display file starts
  std::string Visible;
  std::string Sent;      // what the caller gets of the node message
};
void PrintTo(const NodeLineCase& c, std::ostream* os) { *os << c.Title; }

const NodeLineCase Cases[] = {
    {"Plain", "`C:Hello", "", 39, "Hello", "Hello\r\n"},
    {"LowerCaseCode", "`c:Hello", "", 39, "Hello", "Hello\r\n"},
    {"WaitForEnterInside", "`C:Hel\x01lo", "\r", 38, "Hello", "Hello\r\n"},
    {"ColourAndWait", "`C:`F14:Yellow\x01 and more", "\r", 33, "Yellow and more", "\033[1;33mYellow and more\r\n"},
    {"CodeLaterInTheLine", "Hi `C:there", "", 1, "Hi there", "Hi there\r\n"},
};

class NodeMessageLines : public KitTest, public ::testing::WithParamInterface<NodeLineCase> {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    Host.HostConfig[Cfg::MultiLine] = 1;
    OpenSession({.nodeNumber = 3, .systemDir = Dir().string() + "/"});
  }
};

TEST_P(NodeMessageLines, AreWrittenAsTheyStandNotCentred) {
  const NodeLineCase& c = GetParam();
  // The same line from a display file, for contrast: one write a line.
  WriteFile("LINE.ASC", c.Line + "\r\n");
  DoorClrScr();
  line.TakeSent();
  Keys.RemoteBuffer = c.Keys;
  ASSERT_EQ(DisplayFile("LINE", "", 0), DisplayResult::Done);
  EXPECT_EQ(ScreenRowText(1), std::string(static_cast<size_t>(c.FileColumn - 1), ' ') + c.Visible);
  line.TakeSent();

  DoorClrScr();
  const std::string clear = line.TakeSent();
  Keys.RemoteBuffer = c.Keys;
  WriteFile("NODE3.RA", c.Line + "\r\n");
  DoorClrScr();
  EXPECT_EQ(line.TakeSent(), clear + c.Sent + clear);
  EXPECT_TRUE(Keys.RemoteBuffer.empty()) << "each wait took its Enter";
}

INSTANTIATE_TEST_SUITE_P(Lines, NodeMessageLines, ::testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.Title); });

}  // namespace
