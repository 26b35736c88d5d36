/*
 * Checks the two status rows at the bottom of the sysop's screen, first as text and then as drawn.
 * The text tests fill the exit record, host settings and session, then compare StatusLine1 and
 * StatusLine2 with expected rows built column by column. The drawing tests call ShowStatusPage and
 * look at screen cells, colours, the cursor and the height of the door's window. The expected
 * texts depend on the fixed clock and on the paging file that the base fixture sets up, so a
 * change to either shifts the results.
 */
#include <map>
#include <vector>

#include "platform/pc/screen.h"
#include "session/exit_info_fields.h"
#include "session/host_config.h"
#include "session/session.h"
#include "support/kit_fixture.h"
#include "supervise/status_line.h"
#include "texts/language.h"
#include "texts/paging.h"

namespace {

// A line as the sysop sees it: texts at their columns, blanks between.
std::string Placed(const std::map<size_t, std::string>& items) {
  std::string line;
  // The map hands out its items in ascending column order, whatever order they were written in. A
  // short line is padded up to the next column and a long one is cut there: an 18-character text
  // followed by an item at column 51 gets 33 blanks. Nothing is padded after the last item.
  for (const auto& [column, text] : items) {
    if (line.size() < column) line.resize(column, ' ');
    line = line.substr(0, column) + text;
  }
  return line;
}

// These fill their fields to the last character, 35 and 25. Joined by " of " they make 64
// characters, more than page 1 has room for before its marks, so they force the cut.
const std::string Name35 = "Alexander Maximilian Worthington II";
const std::string Location25 = "Llanfair PG, Anglesey, UK";

class StatusLineTest : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    // The date is the birthday in the full record, 12-31-60, so the expected age of 35 also shows
    // that the day itself counts. The hour and minute appear on page 4.
    clock.Set(1995, 12, 31, 14, 5);
    WriteFile("PageStat.RA", "3\r\n");  // paging on, whatever the hours
  }

  // Gives the fields distinct values, so that a row reading the wrong field shows up in the
  // comparison.
  void FillRecord() {
    Image x = ExitImage();
    SetWord(x, Xi::Baud, 38400);
    SetLongint(x, Xi::TotalCalls, 123456);
    SetString(x, Xi::LastCaller, 35, "Mary Jones");
    SetString(x, Xi::UserName, 35, Name35);
    SetString(x, Xi::Location, 25, Location25);
    SetString(x, Xi::Handle, 35, "QuizMaster");
    // The blanks at both ends must be gone when page 4 shows the comment.
    SetString(x, Xi::Comment, 80, "  likes quizzes  ");
    SetString(x, Xi::DataPhone, 15, "555-0100");
    SetString(x, Xi::VoicePhone, 15, "555-0199");
    SetString(x, Xi::LastTime, 5, "21:45");
    SetString(x, Xi::LastDate, 8, "12-24-95");
    // Each byte holds eight flags with the lowest bit leftmost: 5 has bits 0 and 2 set and reads
    // X-X-----, while 0x80 reads -------X.
    SetByte(x, Xi::Flags, 5);
    SetByte(x, Xi::Flags + 1, 0xFF);
    SetByte(x, Xi::Flags + 2, 0x80);
    SetLongint(x, Xi::Credit, 250);
    SetWord(x, Xi::MsgsPosted, 42);
    SetWord(x, Xi::Security, 100);
    SetLongint(x, Xi::LastRead, 9876);
    SetLongint(x, Xi::NoCalls, 17);
    SetLongint(x, Xi::Uploads, 3);
    SetLongint(x, Xi::Downloads, 12);
    SetLongint(x, Xi::UploadsK, 1500);
    SetLongint(x, Xi::DownloadsK, 7200);
    SetWord(x, Xi::Group, 2);
    SetString(x, Xi::FirstDate, 8, "01-15-94");
    SetString(x, Xi::BirthDate, 8, "12-31-60");
    SetByte(x, Xi::EventStatus, 1);
    SetString(x, Xi::EventStart, 5, "04:30");
    SetByte(x, Xi::EventErrorLevel, 99);
    SetWord(x, Xi::TimeLeft, 45);
    // The request for a chat is set here, yet the expected text of page 1 has no mark for it: that
    // mark belongs to the drawn row, which StatusDrawTest checks.
    SetByte(x, Xi::WantsChat, 1);
    SetByte(x, Xi::ErrorFree, 1);
    SetByte(x, Xi::SysopNext, 1);
    SetByte(x, Xi::Emsi, 1);
    SetString(x, Xi::EmsiRequests, 40, "ZMO,HAT");
    // Page 7 splits this at its blank: "FrontDoor " stays on the first row and "2.32/Mail" goes to
    // the second.
    SetString(x, Xi::EmsiSoftware, 40, "FrontDoor 2.32/Mail");
    SetString(ModemImage(), Modem::ErrorCorrectionText, 40, "V42BIS");
    OpenSession({.open = false, .avatar = true, .nodeNumber = 3});
    Language.Name = "English";
  }

  void EmptyRecord() { OpenSession({.open = false, .ansi = false}); }
};

struct PageCase {
  uint8_t Page;
  std::string Line1;
  std::string Line2;
};


// Expected rows for FillRecord. On page 1 the name and location are cut to 50 characters, which
// also drops the baud rate and leaves column 50 blank before [EMSI]. Pages 6, 8 and 9 are covered
// by the test of the fixed pages.
std::vector<PageCase> FullPages() {
  return {
      {1,
       Placed({{0, (Name35 + " of " + Location25).substr(0, 50)},
               {51, "[EMSI]"},
               {58, "[PAGE ON]"},
               {69, "[Line: 3]"}}),
       Placed({{0, "Security: 100   Time: 45 mins"}, {38, "[SN]"}, {43, "[ANSI]"}, {50, "[AVT]"}, {69, "[F9]=Help"}})},
      {2, Placed({{0, "Voice#: 555-0199"}, {22, "Last Call    : 21:45 on 24-Dec-95  First Call : 15-Jan-94"}}),
       Placed({{0, "Data #: 555-0100"},
               {22, "Times Called : 17"},
               {47, "Age : 35"},
               {58, "Birthdate : 31-Dec-60"}})},
      {3, Placed({{0, "UpLoads: 1500k, 3 files"}, {32, "Downloads: 7200k, 12 files"}}),
       "Flags: (A):X-X-----  (B):XXXXXXXX  (C):-------X  (D):--------"},
      {4, Placed({{0, "Last Caller: Mary Jones    Total System Calls : 123456"}, {67, "[Time:14:05]"}}),
       "Next Event: 04:30, errlvl: 99, Com: likes quizzes"},
      {5, Placed({{0, "Msgs posted    : 42"}, {29, "Highread : 9876"}, {58, "English"}, {67, "Group : 2"}}),
       Placed({{0, "Netmail credit : 250"}, {29, "Handle   : QuizMaster"}})},
      {7, "EMSI software : FrontDoor ", Placed({{0, "Version, reqs : 2.32/Mail"}, {72, "ZMO,HAT"}})},
      {10, "", ""},
  };
}

// Expected rows for a blank record. An empty date reads "Invalid" padded to nine characters, the
// width of "24-Dec-95", so the texts after it keep their columns. An empty comment drops the
// "Com:" part altogether.
std::vector<PageCase> EmptyPages() {
  return {
      {1, Placed({{0, " of  at 0 bps"}, {58, "[PAGE ON]"}, {69, "[Line: 1]"}}),
       Placed({{0, "Security: 0     Time: 0 mins"}, {69, "[F9]=Help"}})},
      {2, Placed({{0, "Voice#:"}, {22, "Last Call    :  on Invalid    First Call : Invalid  "}}),
       Placed({{0, "Data #:"}, {22, "Times Called : 0"}, {47, "Age : 0"}, {58, "Birthdate : Invalid  "}})},
      {3, Placed({{0, "UpLoads: 0k, 0 files"}, {32, "Downloads: 0k, 0 files"}}),
       "Flags: (A):--------  (B):--------  (C):--------  (D):--------"},
      {4, Placed({{0, "Last Caller:     Total System Calls : 0"}, {67, "[Time:14:05]"}}), "Next Event: none, errlvl: 0"},
      {5, Placed({{0, "Msgs posted    : 0"}, {29, "Highread : 0"}, {67, "Group : 0"}}),
       Placed({{0, "Netmail credit : 0"}, {29, "Handle   : "}})},
      {7, "No EMSI session", ""},
      {10, "", ""},
  };
}

TEST_F(StatusLineTest, EveryPageOfAFullRecord) {
  FillRecord();
  for (const PageCase& c : FullPages()) {
    // The cast makes the page print as a number; a uint8_t would be streamed as a character.
    SCOPED_TRACE(testing::Message() << "page " << int(c.Page));
    EXPECT_EQ(StatusLine1(c.Page), c.Line1);
    EXPECT_EQ(StatusLine2(c.Page), c.Line2);
  }
}

TEST_F(StatusLineTest, EveryPageOfAnEmptyRecord) {
  EmptyRecord();
  for (const PageCase& c : EmptyPages()) {
    SCOPED_TRACE(testing::Message() << "page " << int(c.Page));
    EXPECT_EQ(StatusLine1(c.Page), c.Line1);
    EXPECT_EQ(StatusLine2(c.Page), c.Line2);
  }
}

TEST_F(StatusLineTest, FixedPagesFitTheRowAndPage9IsTheHelp) {
  for (uint8_t page : {6, 7, 8, 9}) {
    EXPECT_LE(StatusLine1(page).size(), 80u);
    EXPECT_LE(StatusLine2(page).size(), 80u);
    EXPECT_FALSE(StatusLine1(page).empty());
  }
  for (const std::string& line : {StatusLine1(6), StatusLine2(6)}) {
    const std::string text = line.substr(line.find_first_not_of(' '));
    // Centring on 80 columns puts 40 minus half the length, rounded down, in front: a text of 21
    // characters gets 30 blanks.
    EXPECT_EQ(line.size() - text.size(), 40 - text.size() / 2) << "centred: " << line;
  }
  EXPECT_EQ(StatusLine1(9), "ALT: [C]hat [E]dit [J]Dos shell [H]angup [L]ockOut [N]extOn [Q]uit to BBS");
  const std::string help = StatusLine2(9);
  EXPECT_EQ(help.size(), 79u);
  // Characters 24 and 25 are the up and down arrows of the PC character set.
  EXPECT_EQ(help, std::string("     [S]ecurity [O]verride Paging  ") + char(24) + "-Inc Time " + char(25) +
                      "-Dec Time  [F1]-[F7]=Extra Stats");
}

TEST_F(StatusLineTest, Page1PlacesItsMarksWhateverTheFieldLengths) {
  SetString(ExitImage(), Xi::UserName, 35, "Al");
  SetWord(ExitImage(), Xi::Baud, 2400);
  SetByte(ExitImage(), Xi::Emsi, 1);
  WriteFile("PageStat.RA", "2\r\n");
  EXPECT_EQ(StatusLine1(1), Placed({{0, "Al of  at 2400 bps"}, {51, "[EMSI]"}, {58, "[PAGE OFF]"}, {69, "[Line: 1]"}}));

  SetString(ExitImage(), Xi::UserName, 35, Name35);
  SetString(ExitImage(), Xi::Location, 25, Location25);
  SetByte(ExitImage(), Xi::Emsi, 0);
  // Seven characters stop just short of ON or OFF, so this checks the place of the mark and the
  // blank before it, not the paging state.
  EXPECT_EQ(StatusLine1(1).substr(57, 7), " [PAGE ");
  // Without the EMSI mark the caller's text may run on to column 56, seven characters further than
  // with it.
  EXPECT_EQ(StatusLine1(1).substr(0, 57), (Name35 + " of " + Location25).substr(0, 57));
}

// The slash between the speed and the text is added when the modem's text lacks one and not
// doubled when it has one.
TEST_F(StatusLineTest, ErrorCorrectionTextGetsOneSlash) {
  SetWord(ExitImage(), Xi::Baud, 14400);
  SetByte(ExitImage(), Xi::ErrorFree, 1);
  SetString(ModemImage(), Modem::ErrorCorrectionText, 40, "/ARQ");
  EXPECT_EQ(StatusLine1(1).substr(0, 22), " of  at 14400/ARQ bps ");
  SetString(ModemImage(), Modem::ErrorCorrectionText, 40, "ARQ");
  EXPECT_EQ(StatusLine1(1).substr(0, 22), " of  at 14400/ARQ bps ");
}

TEST_F(StatusLineTest, TerminalMarksOnPage1) {
  struct Case {
    bool Rip, Ansi, Avatar;
    std::string Marks;  // columns 43 to 54
  };
  // RIP replaces both other marks. Otherwise each mark has its own place, so [AVT] stays at column
  // 50 even when [ANSI] is missing.
  const std::vector<Case> cases = {
      {true, true, true, "[RIP]       "},
      {false, true, false, "[ANSI]      "},
      {false, false, true, "       [AVT]"},
      {false, true, true, "[ANSI] [AVT]"},
      {false, false, false, "            "},
  };
  for (const Case& c : cases) {
    SetByte(ExitImage(), Xi::Rip, c.Rip);
    Session.AnsiMode = c.Ansi;
    Session.AvatarMode = c.Avatar;
    EXPECT_EQ(StatusLine2(1).substr(43, 12), c.Marks) << c.Rip << c.Ansi << c.Avatar;
  }
}

TEST_F(StatusLineTest, NegativeCreditShowsAsZero) {
  SetLongint(ExitImage(), Xi::Credit, -40);
  // The blank after the 0 is part of the comparison, so further digits would fail it.
  EXPECT_EQ(StatusLine2(5).substr(0, 19), "Netmail credit : 0 ");
}

TEST_F(StatusLineTest, EmsiSoftwareWithoutBlankStaysOnLine1) {
  SetByte(ExitImage(), Xi::Emsi, 1);
  SetString(ExitImage(), Xi::EmsiSoftware, 40, "Terminate");
  EXPECT_EQ(StatusLine1(7), "EMSI software : Terminate");
  EXPECT_EQ(StatusLine2(7), Placed({{0, "Version, reqs : "}, {78, " "}}));  // no requests: padded to 79
}

// The rows as drawn: text and attribute of each cell.
std::string RowChars(int row0) { return ScreenRowText(row0 + 1); }

// Starts on page 10, with the rows hidden. The door's colour 0x1F differs from the status colour,
// 14 + 16 * 1 = 0x1E, so a drawing that fails to restore it is noticed.
class StatusDrawTest : public StatusLineTest {
 protected:
  void SetUp() override {
    StatusLineTest::SetUp();
    SetByte(HostImage(), Cfg::StatusFg, 14);
    SetByte(HostImage(), Cfg::StatusBg, 1);
    SetByte(HostImage(), Cfg::HighlightFg, 15);
    SetByte(HostImage(), Cfg::HighlightBg, 4);
    SetStatusPage(10);
    Crt.LocalAttr = 0x1F;
  }
};

TEST_F(StatusDrawTest, SwitchingToAPageDrawsBothRowsAndKeepsTheCursorAboveThem) {
  CrtGotoXY(5, 25);
  ShowStatusPage(3);
  EXPECT_EQ(StatusPage(), 3);
  EXPECT_EQ(Crt.WinBottom, 23);
  EXPECT_EQ(CrtWhereX(), 5);
  // Row 25 was open to the cursor while the rows were hidden. Drawing them shrinks the window to
  // 23 rows, so the cursor moves up to the last of these and keeps its column.
  EXPECT_EQ(CrtWhereY(), 23);
  EXPECT_EQ(Crt.LocalAttr, 0x1F);
  EXPECT_EQ(RowChars(23), StatusLine1(3));
  EXPECT_EQ(RowChars(24), StatusLine2(3));
  // Column 79 lies beyond the text of page 3, so this shows that the colour fills the row to its
  // edge.
  EXPECT_EQ(ScreenCell(79, 23).Attr, 14 + 16 * 1);
  EXPECT_EQ(ScreenCell(0, 24).Attr, 14 + 16 * 1);
}

TEST_F(StatusDrawTest, PageTenBlanksTheRowsInGreyAndGivesTheWholeScreenBack) {
  ShowStatusPage(3);
  CrtGotoXY(7, 12);
  ShowStatusPage(10);
  EXPECT_EQ(StatusPage(), 10);
  EXPECT_EQ(Crt.WinBottom, 25);
  EXPECT_EQ(CrtWhereX(), 7);
  EXPECT_EQ(CrtWhereY(), 12);
  for (int row = 23; row <= 24; ++row)
    for (int col = 0; col < 80; ++col) EXPECT_EQ(ScreenCell(col, row), (Cell{' ', 7})) << col << "," << row;
  CrtGotoXY(1, 25);  // the door may use the bottom line now
  EXPECT_EQ(CrtWhereY(), 25);
}

TEST_F(StatusDrawTest, ForcedRedrawOfPageTenWritesNothing) {
  ScreenCell(0, 23) = Cell{'D', 0x2E};
  ScreenCell(10, 24) = Cell{'X', 0x2E};
  // Numbers 11 to 20 force a redraw of pages 1 to 10, so 20 means page 10. That page is already
  // showing and the rows are the door's, so what it wrote there has to survive.
  ShowStatusPage(20);
  EXPECT_EQ(ScreenCell(0, 23), (Cell{'D', 0x2E}));
  EXPECT_EQ(ScreenCell(10, 24), (Cell{'X', 0x2E}));
  EXPECT_EQ(StatusPage(), 10);
}

TEST_F(StatusDrawTest, SamePageDoesNothingButItsFunctionKeyRedraws) {
  ShowStatusPage(1);
  // A foreign character planted in the row shows whether a call redraws: it survives a plain
  // request for the current page, and 11 overwrites it.
  ScreenCell(0, 23) = Cell{'#', 0x47};
  ShowStatusPage(1);
  EXPECT_EQ(ScreenCell(0, 23).Ch, '#');
  ShowStatusPage(11);
  EXPECT_EQ(ScreenCell(0, 23).Ch, static_cast<uint8_t>(StatusLine1(1)[0]));
}

TEST_F(StatusDrawTest, NumbersOutsideTheTwoRangesDoNothing) {
  // These lie just below 1 to 10, just above 11 to 20, and at the top of the byte's range.
  for (uint8_t n : {0, 21, 255}) {
    ShowStatusPage(n);
    EXPECT_EQ(StatusPage(), 10);
    EXPECT_EQ(Crt.WinBottom, 25);
  }
}

TEST_F(StatusDrawTest, WantsChatBlinksInHighlightOnPage1Only) {
  SetByte(ExitImage(), Xi::WantsChat, 1);
  ShowStatusPage(1);
  EXPECT_EQ(RowChars(24).substr(56, 12), "[WANTS CHAT]");
  // The 128 sets the blink bit on top of the highlight colours. The mark fills columns 56 to 67,
  // ending one column short of the help text at 69.
  for (int col = 56; col < 68; ++col) EXPECT_EQ(ScreenCell(col, 24).Attr, 15 + 16 * 4 + 128);
  ShowStatusPage(2);
  EXPECT_EQ(RowChars(24).find("[WANTS CHAT]"), std::string::npos);
}

}  // namespace
