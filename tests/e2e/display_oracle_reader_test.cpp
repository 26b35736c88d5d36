// The AVATAR caller's screen that the display oracle reads: what an AVATAR
// terminal makes of the commands, checked on their own so that a fault
// here cannot hide a fault of the door.
#include <gtest/gtest.h>

#include "support/avatar_screen.h"

namespace {

struct ReaderCase {
  const char* Name;
  std::string Bytes;
  int X, Y;               // where a text is looked for
  std::string Text;       // code page 437
  int Attr;               // of its first character
  int CursorX, CursorY;   // where the cursor ends
};
void PrintTo(const ReaderCase& c, std::ostream* os) { *os << c.Name; }

std::string Row(const AvatarScreen& s, int x, int y, size_t n) {
  std::string t;
  for (size_t i = 0; i < n; ++i) t += static_cast<char>(s.At(x + static_cast<int>(i), y).Ch);
  return t;
}

class AvatarReader : public ::testing::TestWithParam<ReaderCase> {};

TEST_P(AvatarReader, ShowsWhatTheTerminalWould) {
  const ReaderCase& c = GetParam();
  // Fed a byte at a time, as a command may arrive split over two writes.
  AvatarScreen whole(c.Bytes), bytewise;
  for (char b : c.Bytes) bytewise.Feed(std::string(1, b));
  for (const AvatarScreen* s : {&whole, &bytewise}) {
    EXPECT_EQ(Row(*s, c.X, c.Y, c.Text.size()), c.Text);
    EXPECT_EQ(s->At(c.X, c.Y).Attr, c.Attr);
    EXPECT_EQ(s->CursorX(), c.CursorX);
    EXPECT_EQ(s->CursorY(), c.CursorY);
    EXPECT_TRUE(s->Unread().empty());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Commands, AvatarReader,
    ::testing::Values(
        ReaderCase{"StartsClearInCyan", "ab", 1, 1, "ab", 0x03, 3, 1},
        ReaderCase{"GotoIsRowThenColumn", "\x16\x08\x05\x0A" "x", 10, 5, "x", 0x03, 11, 5},
        ReaderCase{"GotoOffTheScreenStays", "\x16\x08\x1A\x01" "x", 1, 1, "x", 0x03, 2, 1},
        ReaderCase{"Repeat", "\x19-\x04|", 1, 1, "----|", 0x03, 6, 1},
        ReaderCase{"RepeatOfNone", std::string("\x19-\x00|", 4), 1, 1, "|", 0x03, 2, 1},
        ReaderCase{"AttributeDropsBlink", "\x16\x01\x9E" "a", 1, 1, "a", 0x1E, 2, 1},
        ReaderCase{"BlinkAddsToTheAttribute", "\x16\x01\x1E\x16\x02" "a", 1, 1, "a", 0x9E, 2, 1},
        ReaderCase{"MovesStopAtTheEdges", "\x16\x03\x16\x05\x16\x04\x16\x06" "a", 2, 2, "a", 0x03, 3, 2},
        ReaderCase{"ClearToTheEndInTheAttribute", "abc\r\x16\x06\x16\x01\x20\x16\x07", 2, 1, "  ", 0x20, 2, 1},
        ReaderCase{"FormFeedClearsHomesAndResetsTheColour", "\x16\x01\x4F" "abc\x0C" "d", 1, 1, "d  ", 0x03, 2, 1},
        ReaderCase{"ReturnLineFeedBackspace", "abc\r\nde\bf\a", 1, 2, "df", 0x03, 3, 2},
        ReaderCase{"WrapsAtOnceAfterColumn80", "\x16\x08\x03\x50" "ab", 1, 4, "b", 0x03, 2, 4},
        ReaderCase{"ScrollsAtTheBottom", "top\x16\x08\x19\x50" "ab", 80, 24, "a", 0x03, 2, 25},
        ReaderCase{"ParametersAreNotCommands", "\x16\x08\x16\x0C\x19\x0C\x02", 12, 22, "\x0C\x0C", 0x03, 14, 22}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(AvatarReaderUnread, AnsiAndLaterCommandsAreReported) {
  AvatarScreen s("\x1b[2J" "\x16\x0E" "ok");
  ASSERT_EQ(s.Unread().size(), 2u);
  EXPECT_EQ(s.Unread()[0], "ESC at (1,1)");
  EXPECT_EQ(s.Unread()[1], "command 16 0E");
  EXPECT_EQ(s.Row(1), "[2Jok");
}

}  // namespace
