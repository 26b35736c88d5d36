// Display files with control codes and art, shown by the real door over a
// socketpair to an ANSI and to an AVATAR caller: what the caller's terminal
// shows must be what the sysop's screen shows, cell for cell and colour for
// colour.
//
// The door runs headless, so its own local screen comes back as text only.
// The same call is therefore also run inside the test with the kit on a fake
// line; that run must send the very bytes the process sent and leave the
// very text the process printed, and its cells and colours are then the
// local screen the caller's is compared with. The caller's side is libvterm
// for ANSI and a separate AVATAR reader for AVATAR.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "door/quiz.h"
#include "support/quiz_node.h"
#include "platform/dos/process.h"
#include "platform/base/run_error.h"
#include "platform/pc/screen.h"
#include "spine/lifecycle.h"
#include "support/avatar_screen.h"
#include "support/caller_screen.h"
#include "support/kit_fixture.h"
#include "support/screen_compare.h"

namespace {

constexpr size_t ChunkSize = 128;  // a display file goes out in writes of this size

const std::string CtrlF = "\x06", CtrlK = "\x0B";
// An AVATAR goto: ^V^H, row, column.
std::string AvtGoto(int x, int y) { return std::string("\x16\x08") + static_cast<char>(y) + static_cast<char>(x); }
std::string AvtAttr(int a) { return std::string("\x16\x01") + static_cast<char>(a); }
std::string AvtRepeat(char c, int n) { return std::string("\x19") + c + static_cast<char>(n); }

// A display file put together piece by piece, with control over where its
// 128-byte writes begin: ^Z, which the door never shows nor sends, fills the
// gap.
class DisplayText {
 public:
  DisplayText& Add(const std::string& bytes) {
    text_ += bytes;
    return *this;
  }
  // The next write starts here.
  DisplayText& StartWrite() {
    while (text_.size() % ChunkSize != 0) text_ += '\x1A';
    return *this;
  }
  // `code` split so that its first `head` bytes end one write and the rest
  // begins the next.
  DisplayText& Split(const std::string& code, size_t head) {
    while ((text_.size() + head) % ChunkSize != 0) text_ += '\x1A';
    text_ += code;
    return *this;
  }
  const std::string& Bytes() const { return text_; }

 private:
  std::string text_;
};

// Rows 1 to 19: the codes the kit's own texts and display files share, the
// same bytes for both terminals. The caller is the node's: John Smith of
// Springfield, handle Zünder, on node 3. The repeat code goes out as forty
// characters to an ANSI caller and as one AVATAR repeat to an AVATAR one.
void AddCommonCodes(DisplayText& d) {
  d.Add("`F14:Caller: " + CtrlF + "A (" + CtrlF + "W), handle " + CtrlF + "3`F7:, node " + CtrlK + "W\r\n");
  d.Add("`f10:Security " + CtrlF + "O, " + CtrlF + "V lines, " + CtrlK + "A calls`F7:\r\n");
  d.Add("Backquotes: ``doubled`` and `Q left, `F1x too\r\n");
  d.Add("`B1:`F15:White on blue to the edge`E:`B0:`F7:\r\n");
  d.Add(CtrlK + "[1eYellow on blue" + CtrlK + "[07 and text one: " + CtrlK + "]001\r\n");
  d.Add("`H:bright`L: dim `A79:white on red`A7: `F142:blinking`F7:\r\n");
  d.Add("`G10,9:`F11:at 10,9`X+5:+5`Y+2:down two`X-30:left`G+0,+1:below`F7:");
  d.Add("`G1,17:`F13:`D196,40:`F7:`G42,17:\x07" "after a bell");
  // A code split between two writes is still one code.
  d.Split(CtrlF + "B", 1).Add(" is where ").Split("`F12:", 3).Add("red").Split(CtrlK + "[1F", 2).Add("!`A7:");
  // Centring applies to a write that begins with its code, so this line
  // starts one; its visible length counts the expanded user name. The
  // write ends with the line: codes later in the same write would count
  // too, AVATAR parameters that happen to be control-F or control-K
  // included.
  d.Add("`G1,19:").StartWrite().Add("`C:`F15:Centred for " + CtrlF + "A`F7:\r\n").StartWrite();
}

// Rows 21 to 23 for the ANSI caller: the file's own ANSI sequences mixed
// with the door's codes, which must send the difference from what those
// sequences left on the caller's terminal.
std::string AnsiFacts() {
  DisplayText d;
  d.Add("`S:");
  AddCommonCodes(d);
  d.Add("\x1b[21;1H\x1b[1;33mbold yellow`F6: brown by code`F7: and \x1b[44mblue`F15: white on it`B0:`F7:\r\n");
  d.Add("\x1b[22;5H\x1b[10Cforward`X+2:x \x1b[s`G70,22:far\x1b[uback");
  d.Split("\x1b[23;1H\x1b[1;31mred", 11).Add("\x1b[0m normal");
  return d.Bytes();
}

// Rows 21 to 25 for the AVATAR caller: the file's own AVATAR commands, with
// bytes among their parameters that would be codes anywhere else.
std::string AvatarFacts() {
  DisplayText d;
  d.Add("\x0C");
  AddCommonCodes(d);
  d.Add(AvtGoto(1, 21) + AvtAttr(0x1E) + "Yellow on blue" + AvtAttr(0x07) + " " + AvtRepeat('=', 10) + " " +
        "\x16\x02" "blink" + AvtAttr(0x07) + " `F10:green by code`F7:");
  d.Add(AvtGoto(10, 23) + "A\x16\x06" "B\x16\x03" "C\x16\x04\x16\x04" "D\x16\x05\x16\x05" "E");
  // Row 22 is 16h, the AVATAR lead byte itself, and row 25 the repeat code.
  d.Add(AvtGoto(30, 22) + AvtRepeat('`', 5) + " " + AvtRepeat('*', 6) + " " + AvtAttr(0x60) + "on brown" +
        AvtAttr(0x20) + "\x16\x07" + AvtAttr(0x07));
  d.Split(AvtGoto(1, 25), 3).Add(AvtAttr(0x0B) + "row 25 " + AvtRepeat('\xB0', 3) + AvtRepeat('-', 0) + "end" +
                                 AvtAttr(0x07));
  return d.Bytes();
}

// A screen of AVATAR art: a double frame drawn with repeats, a title, shaded
// rows, and the two bottom rows filled to the last column but one.
std::string AvatarArt() {
  std::string a = "\x0C";
  a += AvtAttr(0x1F) + AvtGoto(5, 2) + "\xC9" + AvtRepeat('\xCD', 68) + "\xBB";
  for (int y = 3; y <= 12; ++y) a += AvtGoto(5, y) + "\xBA" + AvtRepeat(' ', 68) + "\xBA";
  a += AvtGoto(5, 13) + "\xC8" + AvtRepeat('\xCD', 68) + "\xBC";
  a += AvtGoto(30, 4) + AvtAttr(0x1E) + "T H E   Q U I Z   B B S";
  a += AvtGoto(8, 7) + AvtAttr(0x1B) + "Node " + CtrlK + "W" + AvtAttr(0x17) + " welcomes " + AvtAttr(0x1A) + CtrlF +
       "A" + AvtAttr(0x17) + "\x16\x02" + "!" + AvtAttr(0x17);
  a += AvtGoto(8, 10) + AvtAttr(0x4E) + AvtRepeat('\xB1', 20) + AvtAttr(0x2F) + AvtRepeat('\xB2', 20) + AvtAttr(0x07);
  for (int y = 15; y <= 20; ++y) {
    a += AvtGoto(1, y) + AvtAttr(y) + AvtRepeat('\xDB', y) + AvtAttr(0x07) + " row\x16\x07";
  }
  // Row 24 to its end wraps onto row 25, which stops short of column 80 so
  // that nothing scrolls.
  a += AvtGoto(1, 24) + AvtAttr(0x30) + AvtRepeat('\xC4', 80) + AvtRepeat('\xC4', 79) + AvtAttr(0x07);
  return a;
}

std::string ReadBytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

const std::string AnsiCorpusDir = SourceDir() + "/tests/term/ansi/";

std::string AnsiCorpus(const std::string& name) { return ReadBytes(AnsiCorpusDir + name); }

std::vector<std::string> AnsiCorpusNames() {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(AnsiCorpusDir))
    if (e.path().extension() == ".ans") names.push_back(e.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

// n characters of row y from column x (both from 1), in code page 437.
std::string TextAt(const ScreenCells& cells, int x, int y, size_t n) {
  std::string s;
  for (size_t i = 0; i < n && x + static_cast<int>(i) <= ScreenCols; ++i)
    s += static_cast<char>(cells[static_cast<size_t>((y - 1) * ScreenCols + x - 1) + i].Ch);
  return s;
}

struct Seen {
  int X, Y;
  std::string Text;  // code page 437
  int Attr = -1;     // of its first character; -1: not checked
};

struct Show {
  std::string Name;
  bool Avatar;
  std::string Ans, Avt;     // QUIZ.ANS and QUIZ.AVT
  std::vector<Seen> Sights;  // what the caller must see, besides agreeing with the sysop
};
void PrintTo(const Show& s, std::ostream* os) { *os << s.Name; }

// What the common codes show, for a caller named John Smith on node 3.
std::vector<Seen> CommonSights() {
  return {
      {1, 1, "Caller: John Smith (John), handle Z\x81nder, node 03", 0x0E},
      {1, 2, "Security 100, 24 lines, 1234 calls", 0x0A},
      {1, 3, "Backquotes: `doubled` and `Q left, `F1x too", 0x07},
      {1, 4, "White on blue to the edge", 0x1F},
      {80, 4, " ", 0x1F},
      {1, 5, "Yellow on blue and text one: Y Yes", 0x1E},
      {16, 5, "and", 0x07},
      {1, 6, "bright dim white on red blinking", 0x0F},
      {8, 6, "dim", 0x07},
      {12, 6, "white on red", 0x4F},
      {25, 6, "blinking", 0x8E},
      {10, 9, "at 10,9", 0x0B},
      {22, 9, "+5"},
      {24, 11, "down two"},
      {2, 11, "left"},
      {6, 12, "below"},
      {1, 17, std::string(40, '\xC4'), 0x0D},
      {41, 17, " "},
      {42, 17, "after a bell", 0x07},
      {54, 17, "Springfield is where red!"},
      {75, 17, "red", 0x0C},
      {78, 17, "!", 0x1F},
      {30, 19, "Centred for John Smith", 0x0F},
  };
}

std::vector<Show> Shows() {
  std::vector<Show> shows;
  std::vector<Seen> ansi = CommonSights();
  ansi.insert(ansi.end(), {
                              {1, 21, "bold yellow brown by code and blue white on it", 0x0E},
                              {13, 21, "brown", 0x06},
                              {31, 21, "blue", 0x17},
                              {36, 21, "white on it", 0x1F},
                              {15, 22, "forward  x back"},
                              {70, 22, "far"},
                              {1, 23, "red normal", 0x0C},
                              {4, 23, " normal", 0x07},
                          });
  shows.push_back({"AnsiFacts", false, AnsiFacts(), AvatarFacts(), ansi});
  std::vector<Seen> avatar = CommonSights();
  avatar.insert(avatar.end(), {
                                  {1, 21, "Yellow on blue ========== blink green by code", 0x1E},
                                  {16, 21, "=", 0x07},
                                  {27, 21, "blink", 0x87},
                                  {33, 21, "green by code", 0x0A},
                                  {10, 23, "A B", 0x07},
                                  {13, 22, "C"},
                                  {13, 24, "ED"},
                                  {30, 22, "````` ****** on brown", 0x07},
                                  {43, 22, "on brown", 0x60},
                                  {51, 22, " ", 0x20},
                                  {80, 22, " ", 0x20},
                                  {1, 25, "row 25 \xB0\xB0\xB0" "end", 0x0B},
                              });
  shows.push_back({"AvatarFacts", true, AnsiFacts(), AvatarFacts(), avatar});
  // The ANSI screens of the output chain's own oracle, now from a file.
  for (const std::string& corpus : AnsiCorpusNames())
    shows.push_back({"Ansi_" + corpus, false, AnsiCorpus(corpus + ".ans"), AvatarArt(), {}});
  shows.push_back({"AvatarArt", true, AnsiCorpus("welcome.ans"), AvatarArt(),
                   {
                       {5, 2, "\xC9\xCD\xCD", 0x1F},
                       {74, 13, "\xBC", 0x1F},
                       {30, 4, "T H E   Q U I Z   B B S", 0x1E},
                       {8, 7, "Node 03 welcomes John Smith!", 0x1B},
                       {25, 7, "John Smith", 0x1A},
                       {35, 7, "!", 0x97},
                       {8, 10, std::string(20, '\xB1'), 0x4E},
                       {1, 24, std::string(80, '\xC4'), 0x30},
                       {1, 25, std::string(79, '\xC4'), 0x30},
                   }});
  return shows;
}

// The longest stretch of words in a file: the door passes them on as they
// stand, so the caller must have received them.
std::string PlainStretch(const std::string& file) {
  std::string best, run;
  for (unsigned char c : file) {
    if (std::isalpha(c) || c == ' ') {
      run += static_cast<char>(c);
      if (run.size() > best.size()) best = run;
    } else {
      run.clear();
    }
  }
  return best;
}

// Where two byte streams part, with a little of each from there on.
std::string FirstDifference(const std::string& a, const std::string& b) {
  if (a == b) return "";
  size_t at = 0;
  while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
  std::ostringstream s;
  s << "at byte " << at << " of " << a.size() << " and " << b.size() << ": ";
  for (const std::string* side : {&a, &b}) {
    for (size_t i = at; i < side->size() && i < at + 16; ++i)
      s << std::hex << int(static_cast<unsigned char>((*side)[i])) << ' ';
    s << "| ";
  }
  return s.str();
}

class DisplayOracle : public KitTest, public ::testing::WithParamInterface<Show> {
 protected:
  void TearDown() override {
    ProgramPath.clear();
    if (hadDrive_) {
      setenv("DOS_DRIVE_C", savedDrive_.c_str(), 1);
    } else {
      unsetenv("DOS_DRIVE_C");
    }
    KitTest::TearDown();
  }

  QuizCaller Caller() const {
    QuizCaller c;
    c.Ansi = true;  // an AVATAR caller's record has the ANSI bit too
    c.Avatar = GetParam().Avatar;
    c.StatusPage = 10;  // no status rows: the sysop's screen is the door's alone
    return c;
  }

  void Furnish(const QuizNode& node) const {
    node.WriteQuiz({});  // no questions: the quiz shows its screen and ends
    node.WriteFile("QUIZ.ANS", GetParam().Ans);
    node.WriteFile("QUIZ.AVT", GetParam().Avt);
  }

  // The call the process made, made again by the kit in this process on the
  // fake line, in a node of its own.
  void RunInProcess(const QuizNode& node) {
    const char* drive = std::getenv("DOS_DRIVE_C");
    hadDrive_ = drive != nullptr;
    if (drive) savedDrive_ = drive;
    setenv("DOS_DRIVE_C", node.Dir().c_str(), 1);
    std::filesystem::current_path(node.Dir());
    ProgramPath = node.Dir() + "/quizdoor";
    try {
      DoorUnitInit();
      DoorStartup();
      QuizMain();
    } catch (const HaltRequest&) {
    }
    DoorExitProc();
  }

 private:
  bool hadDrive_ = false;
  std::string savedDrive_;
};

TEST_P(DisplayOracle, CallerSeesWhatTheSysopSees) {
  const Show& show = GetParam();
  const QuizCaller caller = Caller();

  QuizNode processNode(caller);
  Furnish(processNode);
  auto door = processNode.Door();
  door->Start();
  const DoorRun run = door->Wait(std::chrono::seconds(30));
  ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
  const std::string& file = show.Avatar ? show.Avt : show.Ans;
  ASSERT_NE(run.Received.find(PlainStretch(file)), std::string::npos)
      << "QUIZ." << (show.Avatar ? "AVT" : "ANS") << " was not shown: " << PlainStretch(file);

  QuizNode kitNode(caller);
  Furnish(kitNode);
  RunInProcess(kitNode);
  ASSERT_EQ(FirstDifference(line.Sent, run.Received), "") << "the kit's run is not the process's run";
  ASSERT_EQ(ScreenText(), run.Stderr) << "the kit's local screen is not the process's";
  const ScreenCells local = Crt.Cells;

  ScreenCells seen;
  if (show.Avatar) {
    AvatarScreen screen(run.Received);
    for (const std::string& unread : screen.Unread()) ADD_FAILURE() << "an AVATAR terminal cannot act on " << unread;
    seen = screen.Cells();
  } else {
    seen = CellsOf(CallerScreen(run.Received));
  }
  const std::string differences = ScreenDifferences(local, seen);
  EXPECT_TRUE(differences.empty()) << differences;

  for (const Seen& s : show.Sights) {
    EXPECT_EQ(Glyphs(TextAt(seen, s.X, s.Y, s.Text.size())), Glyphs(s.Text)) << "at (" << s.X << "," << s.Y << ")";
    if (s.Attr < 0) continue;
    // A blank shows its background only.
    const int mask = s.Text[0] == ' ' ? 0xF0 : 0xFF;
    EXPECT_EQ(seen[static_cast<size_t>((s.Y - 1) * ScreenCols + s.X - 1)].Attr & mask, s.Attr & mask)
        << "colour at (" << s.X << "," << s.Y << ")";
  }
}

INSTANTIATE_TEST_SUITE_P(Files, DisplayOracle, ::testing::ValuesIn(Shows()),
                         [](const auto& info) { return info.param.Name; });

}  // namespace
