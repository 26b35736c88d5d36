/*
 * Tests the readers for three kinds of drop file, DOOR32.SYS, DOOR.SYS and DORINFOx.DEF, and the
 * search that picks one from a directory. Most tests take a valid list of lines, change one with
 * With, join the text and parse it, so a different result comes from that line alone. A parser
 * returns either a record or an error naming file, line and value. Tables run through ExpectFields
 * for values that are accepted or clamped and through ExpectRefusals for those that are not. The
 * last tests use real files for search, reading by name and directories.
 */
#include "session/drop_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "session/drop_file_fields.h"
#include "support/kit_fixture.h"

namespace {

using Lines = std::vector<std::string>;

// Puts the end after every line, the last one too; tests for a file without a final end cut it off
// again.
std::string Join(const Lines& lines, const std::string& end = "\r\n") {
  std::string text;
  for (const std::string& line : lines) text += line + end;
  return text;
}

Lines Door32Lines() {
  return {"2", "5", "38400", "Mystic BBS 1.12", "17", "John Smith", "Jack", "100", "60", "1", "3"};
}

Lines DoorSysLines() {
  Lines lines(52, "");
  lines[0] = "COM1:";
  lines[1] = "19200";
  lines[2] = "8";
  lines[3] = "2";
  lines[9] = "John Smith";
  lines[10] = "Springfield";
  lines[14] = "100";
  lines[17] = "3600";
  lines[18] = "60";
  lines[19] = "GR";
  lines[20] = "24";
  lines[35] = "Jack";
  return lines;
}

Lines DorInfoLines() {
  return {"The BBS", "Sys", "Op", "COM1", "38400 BAUD,N,8,1", "0", "John", "Smith", "Springfield", "1", "100", "60",
          "-1"};
}

// Counts lines from 1, as the error messages do. The list is taken by value, so the base stays
// unchanged and calls can be nested. The line must exist already, as nothing is added.
Lines With(Lines lines, int line, const std::string& value) {
  lines[line - 1] = value;
  return lines;
}

using Parser = DropFileResult (*)(std::string_view, const std::string&);

// Reports a refusal and hands back a default record, so the calling test goes on without reading
// an empty optional. The error text is only evaluated when the check fails. Callers bind the
// returned record to a const reference, which keeps it alive to the end of their scope.
DropFile Accepted(const DropFileResult& result) {
  EXPECT_FALSE(result.Error) << result.Error->Text();
  return result.File.value_or(DropFile{});
}

// Every way a host ends its lines gives the same record.
TEST(DropFileLines, LineEndsBomAndTrailingBlanks) {
  const Lines base = Door32Lines();
  const struct {
    const char* Name;
    std::string Text;
  } cases[] = {
      {"CR LF", Join(base)},
      {"LF", Join(base, "\n")},
      {"lone CR", Join(base, "\r")},
      {"CR CR LF, a file converted twice", Join(base, "\r\r\n")},
      {"CR CR CR LF", Join(base, "\r\r\r\n")},
      {"no final end", Join(base).substr(0, Join(base).size() - 2)},
      {"byte order mark", "\xEF\xBB\xBF" + Join(base)},
      {"trailing blanks", Join(With(With(base, 6, "John Smith  \t"), 11, "3 "))},
      {"DOS end mark", Join(base) + "\x1A"},
  };
  for (const auto& c : cases) {
    const DropFile& file = Accepted(ParseDoor32(c.Text, "DOOR32.SYS"));
    EXPECT_EQ(file.Comm, DropComm::Telnet) << c.Name;
    EXPECT_EQ(file.RealName, "John Smith") << c.Name;
    EXPECT_EQ(file.Node, 3) << c.Name;
    EXPECT_EQ(file.Lines.size() >= 11 ? file.Lines[10] : "", "3") << c.Name;
  }
}

TEST(DropFileLines, BlankLinesInsideCount) {
  // An empty line between two line ends is a line, whatever the ends; only
  // the CRs before an LF are one end.
  for (const char* text : {"2\r\n\r\n5\r\n38400\r\n", "2\n\n5\n38400\n", "2\r\r\n\r\r\n5\r\r\n38400\r\r\n",
                           "2\r\r5\r38400\r"}) {
    const DropFileResult result = ParseDoor32(text, "DOOR32.SYS");
    ASSERT_TRUE(result.Error) << text;
    EXPECT_EQ(result.Error->Line, 5) << text;
  }
  // Two CRs give "a" and an empty line, CR CR LF ends "b" once, and LF CR after "c" is two ends
  // with an empty line between them. The final "d" counts although nothing ends it.
  EXPECT_EQ(SplitDropLines("a\r\rb\r\r\nc\n\rd"), (Lines{"a", "", "b", "c", "", "d"}));
}

// A refusal that comes from an empty line says the line is blank: a host
// that left a line out shifts every line after it, and `""` hides that.
TEST(DropFileLines, ABlankLineIsNamedAsBlank) {
  const struct {
    Parser Parse;
    std::string Text;
    const char* Name;
    std::string Said;
  } cases[] = {
      {ParseDoor32, Join(With(Door32Lines(), 2, "")), "DOOR32.SYS", "DOOR32.SYS line 2 is blank, not a descriptor number"},
      {ParseDoor32, Join(With(Door32Lines(), 1, " \t")), "DOOR32.SYS",
       "DOOR32.SYS line 1 is blank, not a comm type (0 local, 1 serial, 2 telnet)"},
      {ParseDoorSys, Join(With(DoorSysLines(), 20, "")), "DOOR.SYS", "DOOR.SYS line 20 is blank, not a graphics mode (GR, NG, 7E)"},
      {ParseDorInfo, Join(With(DorInfoLines(), 5, "")), "DORINFO1.DEF",
       "DORINFO1.DEF line 5 is blank, so it does not start with a baud rate"},
      {ParseDoor32, Join(With(Door32Lines(), 2, "x")), "DOOR32.SYS", "DOOR32.SYS line 2: \"x\" is not a descriptor number"},
  };
  // The last row is the counterpart: a value that is present is quoted after a colon, while a
  // blank one is described in words. Blanks and tabs alone count as blank too.
  for (const auto& c : cases) {
    const DropFileResult result = c.Parse(c.Text, c.Name);
    ASSERT_TRUE(result.Error) << c.Said;
    EXPECT_EQ(result.Error->Text(), c.Said);
  }
}

TEST(Door32, Fields) {
  const DropFile& file = Accepted(ParseDoor32(Join(Door32Lines()), "/bbs/node3/door32.sys"));
  EXPECT_EQ(file.Kind, DropKind::Door32);
  // The record keeps the full path; only error texts shorten it to the file name.
  EXPECT_EQ(file.Path, "/bbs/node3/door32.sys");
  EXPECT_EQ(file.Handle, 5);
  EXPECT_EQ(file.Baud, 38400u);
  EXPECT_EQ(file.BbsName, "Mystic BBS 1.12");
  EXPECT_EQ(file.UserRecord, 17);
  EXPECT_EQ(file.Alias, "Jack");
  EXPECT_EQ(file.Security, 100);
  EXPECT_EQ(file.MinutesLeft, 60);
  EXPECT_EQ(file.Graphics, DropGraphics::Ansi);
  // None of the eleven lines gives a screen length, so 24 is the parser's default.
  EXPECT_EQ(file.ScreenLength, 24);
}

// One line changed from the valid file, and the field it gives.
struct FieldCase {
  int Line;
  std::string Value;
  // Reads one field as a 64-bit number, so enums, signed handles and baud rates up to 4294967295
  // fit in the same table.
  std::function<int64_t(const DropFile&)> Field;
  int64_t Expected;
};

int64_t Comm(const DropFile& f) { return static_cast<int64_t>(f.Comm); }
int64_t Handle(const DropFile& f) { return f.Handle; }
int64_t Baud(const DropFile& f) { return f.Baud; }
int64_t Record(const DropFile& f) { return f.UserRecord; }
int64_t Security(const DropFile& f) { return f.Security; }
int64_t Minutes(const DropFile& f) { return f.MinutesLeft; }
int64_t Graphics(const DropFile& f) { return static_cast<int64_t>(f.Graphics); }
int64_t Node(const DropFile& f) { return f.Node; }
int64_t Port(const DropFile& f) { return f.ComPort; }
int64_t Length(const DropFile& f) { return f.ScreenLength; }

constexpr int64_t Local = static_cast<int64_t>(DropComm::Local);
constexpr int64_t Serial = static_cast<int64_t>(DropComm::Serial);
constexpr int64_t Ascii = static_cast<int64_t>(DropGraphics::Ascii);
constexpr int64_t Ansi = static_cast<int64_t>(DropGraphics::Ansi);
constexpr int64_t Avatar = static_cast<int64_t>(DropGraphics::Avatar);

// Parses the base once for each case with a single line replaced. A failed ASSERT leaves only this
// helper, so its remaining cases are skipped while the calling test continues.
void ExpectFields(Parser parse, const Lines& base, const std::string& path, const std::vector<FieldCase>& cases) {
  for (const FieldCase& c : cases) {
    const DropFileResult result = parse(Join(With(base, c.Line, c.Value)), path);
    ASSERT_TRUE(result.File) << "line " << c.Line << " " << c.Value << ": " << result.Error->Text();
    EXPECT_FALSE(result.Error);
    EXPECT_EQ(c.Field(*result.File), c.Expected) << "line " << c.Line << " \"" << c.Value << "\"";
  }
}

struct RefusalCase {
  int Line;
  std::string Value;
};

// Checks that the refusal blames the changed line, repeats its value in full and gives the file
// without its directory. The wording of the message is left to other tests.
void ExpectRefusals(Parser parse, const Lines& base, const std::string& path, const std::vector<RefusalCase>& cases) {
  for (const RefusalCase& c : cases) {
    const DropFileResult result = parse(Join(With(base, c.Line, c.Value)), path);
    ASSERT_TRUE(result.Error) << "line " << c.Line << " \"" << c.Value << "\"";
    EXPECT_FALSE(result.File);
    EXPECT_EQ(result.Error->Line, c.Line) << c.Value;
    EXPECT_EQ(result.Error->Value, c.Value);
    EXPECT_EQ(result.Error->File, std::filesystem::path(path).filename().string());
  }
}

TEST(Door32, ClampedFields) {
  // Numbers out of range are pulled to the nearest limit: minutes to 1 through 1440, security to 0
  // through 65535, and any negative handle becomes -1. The huge values guard against wrapping:
  // 65536 minutes cut to 16 bits would be 0 and end up as 1, not 1440. A user record that is no
  // number gives 0 instead of a refusal.
  ExpectFields(ParseDoor32, Door32Lines(), "DOOR32.SYS",
               {
                   {1, "0", Comm, Local},
                   {1, "1", Comm, Serial},
                   {2, "-1", Handle, -1},
                   {2, "-7", Handle, -1},
                   {2, "2147483647", Handle, 2147483647},
                   {3, "-300", Baud, 0},
                   {3, "4294967295", Baud, 4294967295},
                   {3, "99999999999999999999999", Baud, 4294967295},
                   {5, "Bob", Record, 0},
                   {5, "-4", Record, 0},
                   {8, "-5", Security, 0},
                   {8, "65535", Security, 65535},
                   {8, "70000", Security, 65535},
                   {9, "0", Minutes, 1},
                   {9, "-20", Minutes, 1},
                   {9, "1440", Minutes, 1440},
                   {9, "32699", Minutes, 1440},
                   {9, "65536", Minutes, 1440},
                   {9, "999999999999999999999999999", Minutes, 1440},
                   {9, "+45", Minutes, 45},
                   {10, "0", Graphics, Ascii},
                   {10, "2", Graphics, Avatar},
                   {10, "3", Graphics, Ansi},
                   {10, "4", Graphics, Ansi},
                   {11, "1", Node, 1},
                   {11, "255", Node, 255},
               });
}

TEST(Door32, WwivWritesSeconds) {
  const struct {
    const char* Bbs;
    const char* Left;
    int Minutes;
  } cases[] = {
      {"WWIV 5.7", "3600", 60},  {"wwiv", "59", 1},     {"Synchronet WWIV-compatible", "120", 2},
      {"WWIV", "86400000", 1440}, {"Mystic", "3600", 1440}, {"Mystic", "45", 45},
  };
  for (const auto& c : cases) {
    const DropFile& file = Accepted(ParseDoor32(Join(With(With(Door32Lines(), 4, c.Bbs), 9, c.Left)), "DOOR32.SYS"));
    EXPECT_EQ(file.MinutesLeft, c.Minutes) << c.Bbs << " " << c.Left;
  }
}

TEST(Door32, Refusals) {
  // Handle and node are refused where other numbers are clamped: 2147483648 is one more than a
  // signed 32-bit number holds, and a node must be 1 to 255. Words in number fields are refused as
  // well, apart from the user record.
  ExpectRefusals(ParseDoor32, Door32Lines(), "/bbs/door32.sys",
                 {
                     {1, "3"}, {1, "-1"}, {1, "telnet"}, {1, ""},
                     {2, "abc"}, {2, "2147483648"}, {2, "1.5"}, {2, ""},
                     {3, "fast"}, {8, "high"}, {9, "abc"}, {9, ""},
                     {10, "5"}, {10, "-1"}, {10, "ANSI"},
                     {11, "0"}, {11, "256"}, {11, "-3"}, {11, "x"}, {11, "99999999999999999999999"},
                 });
}

void ExpectMissingLines(Parser parse, const Lines& full, size_t needed, const std::string& path) {
  for (size_t n = 0; n < needed; ++n) {
    const DropFileResult result = parse(Join(Lines(full.begin(), full.begin() + n)), path);
    ASSERT_TRUE(result.Error) << n << " lines";
    EXPECT_FALSE(result.File);
    EXPECT_EQ(result.Error->Line, static_cast<int>(n + 1));
    EXPECT_FALSE(result.Error->ShowsValue);
  }
  EXPECT_TRUE(parse(Join(Lines(full.begin(), full.begin() + needed)), path).File) << needed << " lines";
}

TEST(DropFileMissingLines, EachFileNamesTheFirstMissingLine) {
  // The counts are the shortest accepted files. The sample lists for the other two kinds are
  // longer, so their further lines are optional.
  ExpectMissingLines(ParseDoor32, Door32Lines(), 11, "DOOR32.SYS");
  ExpectMissingLines(ParseDoorSys, DoorSysLines(), 21, "DOOR.SYS");
  ExpectMissingLines(ParseDorInfo, DorInfoLines(), 12, "DORINFO1.DEF");
}

TEST(DoorSys, Fields) {
  const DropFile& file = Accepted(ParseDoorSys(Join(DoorSysLines()), "DOOR.SYS"));
  EXPECT_EQ(file.Kind, DropKind::DoorSys);
  EXPECT_EQ(file.Comm, DropComm::Serial);
  EXPECT_EQ(file.ComPort, 1);
  // This format names a COM port but no descriptor, so the handle stays at -1.
  EXPECT_EQ(file.Handle, -1);
  EXPECT_EQ(file.Baud, 19200u);
  EXPECT_EQ(file.Node, 2);
  EXPECT_EQ(file.RealName, "John Smith");
  EXPECT_EQ(file.Location, "Springfield");
  EXPECT_EQ(file.Security, 100);
  EXPECT_EQ(file.MinutesLeft, 60);
  EXPECT_EQ(file.Graphics, DropGraphics::Ansi);
  EXPECT_EQ(file.ScreenLength, 24);
  EXPECT_EQ(file.Alias, "Jack");
  // All 52 lines are kept, blank ones too, since the results are later written back by line
  // number.
  EXPECT_EQ(file.Lines, DoorSysLines());
}

TEST(DoorSys, ClampedFields) {
  ExpectFields(ParseDoorSys, DoorSysLines(), "DOOR.SYS",
               {
                   {1, "COM0:", Port, 0},
                   {1, "COM0:", Comm, Local},
                   {1, "com3:", Port, 3},
                   {1, "COM4", Port, 4},
                   {1, "Com12:", Comm, Serial},
                   {2, "-1", Baud, 0},
                   {15, "-1", Security, 0},
                   {15, "100000", Security, 65535},
                   {18, "125", Minutes, 2},
                   {18, "59", Minutes, 1},
                   {18, "999999999", Minutes, 1440},
                   {18, "0", Minutes, 60},
                   {18, "-60", Minutes, 60},
                   {18, "", Minutes, 60},
                   {18, "soon", Minutes, 60},
                   {20, "gr", Graphics, Ansi},
                   {20, "NG", Graphics, Ascii},
                   {20, "ng", Graphics, Ascii},
                   {20, "7E", Graphics, Ascii},
                   {20, "7e", Graphics, Ascii},
                   {21, "5", Length, 10},
                   {21, "50", Length, 50},
                   {21, "1000", Length, 100},
               });
  // The minutes count when the seconds do not.
  const Lines noSeconds = With(DoorSysLines(), 18, "0");
  ExpectFields(ParseDoorSys, noSeconds, "DOOR.SYS",
               {{19, "0", Minutes, 1}, {19, "-5", Minutes, 1}, {19, "32699", Minutes, 1440}, {19, "30", Minutes, 30}});
}

TEST(DoorSys, Refusals) {
  ExpectRefusals(ParseDoorSys, DoorSysLines(), "Door.Sys",
                 {
                     {1, "COM"}, {1, "LPT1:"}, {1, "COM256:"}, {1, "COM-1:"}, {1, ""},
                     {2, "fast"}, {4, "0"}, {4, "256"}, {4, "n"},
                     {15, "x"}, {20, "RIP"}, {20, ""}, {20, "G"},
                     {21, "long"}, {21, ""},
                 });
  ExpectRefusals(ParseDoorSys, With(DoorSysLines(), 18, ""), "DOOR.SYS", {{19, "abc"}, {19, ""}});
}

TEST(DoorSys, ShortFormHasNoAlias) {
  const Lines lines = DoorSysLines();
  const DropFile& file = Accepted(ParseDoorSys(Join(Lines(lines.begin(), lines.begin() + 35)), "DOOR.SYS"));
  EXPECT_EQ(file.Alias, "");
  EXPECT_EQ(file.Lines.size(), 35u);
}

TEST(DorInfo, Fields) {
  const DropFile& file = Accepted(ParseDorInfo(Join(DorInfoLines()), "/bbs/DORINFO4.DEF"));
  EXPECT_EQ(file.Kind, DropKind::DorInfo);
  EXPECT_EQ(file.BbsName, "The BBS");
  EXPECT_EQ(file.Comm, DropComm::Serial);
  EXPECT_EQ(file.ComPort, 1);
  EXPECT_EQ(file.Baud, 38400u);
  EXPECT_EQ(file.RealName, "John Smith");
  EXPECT_EQ(file.Location, "Springfield");
  EXPECT_EQ(file.Graphics, DropGraphics::Ansi);
  EXPECT_EQ(file.Security, 100);
  EXPECT_EQ(file.MinutesLeft, 60);
  EXPECT_EQ(file.Node, 4);
}

TEST(DorInfo, ClampedFields) {
  ExpectFields(ParseDorInfo, DorInfoLines(), "DORINFO1.DEF",
               {
                   {4, "COM0", Comm, Local},
                   {4, "com2", Port, 2},
                   {5, "0 BAUD,N,8,1", Baud, 0},
                   {5, "2400", Baud, 2400},
                   {5, "99999999999 BAUD", Baud, 4294967295},
                   {10, "0", Graphics, Ascii},
                   {10, "1", Graphics, Ansi},
                   // RBBS's ANSI colour, as ENiGMA writes it for an ANSI
                   // caller; AVATAR only to QuickBBS and Remote Access.
                   {10, "2", Graphics, Ansi},
                   {11, "-1", Security, 0},
                   {11, "99999", Security, 65535},
                   {12, "0", Minutes, 1},
                   {12, "5000", Minutes, 1440},
               });
  // A local call has no line speed, whatever line 5 says.
  ExpectFields(ParseDorInfo, With(DorInfoLines(), 4, "COM0"), "DORINFO1.DEF",
               {{5, "38400 BAUD,N,8,1", Baud, 0}, {5, "LOCAL", Baud, 0}});
}

TEST(DorInfo, RealNameTrimmed) {
  const struct {
    const char* First;
    const char* Last;
    const char* Name;
  } cases[] = {{"John", "Smith", "John Smith"}, {"John", "", "John"}, {"", "Smith", "Smith"}, {"", "", ""},
               // A host that knows one word gives it twice (ENiGMA).
               {"WANDERER", "WANDERER", "WANDERER"}, {" Wanderer ", "WANDERER", "Wanderer"},
               {"John", "Johnson", "John Johnson"}};
  // The names are trimmed and joined with one blank, which disappears if either is empty. Equal
  // words are compared without regard to case and given once, in the first line's spelling: "
  // Wanderer " and "WANDERER" become "Wanderer". The whole word must match, so "John" and
  // "Johnson" both stay.
  for (const auto& c : cases) {
    const DropFile& file = Accepted(ParseDorInfo(Join(With(With(DorInfoLines(), 7, c.First), 8, c.Last)), "DORINFO1.DEF"));
    EXPECT_EQ(file.RealName, c.Name);
  }
}

TEST(DorInfo, Refusals) {
  ExpectRefusals(ParseDorInfo, DorInfoLines(), "dorinfo1.def",
                 {
                     {4, "LOCAL"}, {4, "COM"}, {4, ""},
                     {5, "BAUD"}, {5, ""}, {5, "-1 BAUD"},
                     {10, "3"}, {10, "ANSI"}, {11, "x"}, {12, ""},
                 });
}

TEST(DorInfo, NodeFromTheName) {
  // The character after DORINFO gives the node: 1 to 9 stand for themselves, 0 for 10, and letters
  // go on from A as 11 to Z as 36. No character at all means node 1. The result 0 says that the
  // name is not of this kind, as with two characters or another extension. Both kinds of slash end
  // the directory part.
  const struct {
    const char* Name;
    uint16_t Node;
  } cases[] = {
      {"DORINFO1.DEF", 1},  {"dorinfo9.def", 9}, {"DORINFO0.DEF", 10}, {"DORINFOA.DEF", 11},
      {"dorinfoz.def", 36}, {"DORINFO.DEF", 1},  {"/bbs/n2/DorInfo2.Def", 2}, {"C:\\BBS\\DORINFO3.DEF", 3},
      {"DORINFO12.DEF", 0}, {"DORINFO#.DEF", 0}, {"DOOR.SYS", 0},       {"DORINFO1.TXT", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(DorInfoNode(c.Name), c.Node) << c.Name;
  // The file parsed under a name without a node is node 1.
  EXPECT_EQ(Accepted(ParseDorInfo(Join(DorInfoLines()), "DORINFO7.DEF")).Node, 7);
  EXPECT_EQ(Accepted(ParseDorInfo(Join(DorInfoLines()), "copy.def")).Node, 1);
}

TEST(DropFileError, Texts) {
  const struct {
    DropFileError Error;
    std::string Text;
  } cases[] = {
      {{"DOOR32.SYS", 9, "abc", "is not a number", true}, "DOOR32.SYS line 9: \"abc\" is not a number"},
      {{"DOOR32.SYS", 9, "", "is not a number", true}, "DOOR32.SYS line 9: \"\" is not a number"},
      {{"door.sys", 7, "", "is missing", false}, "door.sys line 7 is missing"},
      {{"DOOR.SYS", 0, "", "cannot be read", true}, "DOOR.SYS: cannot be read"},
      {{"DOOR.SYS", 2, "a\x1B[2Jb\x7F\x01\xC3\xA9", "is not a number", true},
       "DOOR.SYS line 2: \"a?[2Jb????\" is not a number"},
      {{"DOOR.SYS", 2, std::string(100, '9') + "x", "is not a number", true},
       "DOOR.SYS line 2: \"" + std::string(40, '9') + "\" is not a number"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.Error.Text(), c.Text);
}

TEST(DropFileError, ParsersNameTheFileByItsBaseName) {
  const DropFileResult result = ParseDoor32(Join(With(Door32Lines(), 9, "abc")), "/bbs/node1/door32.sys");
  ASSERT_TRUE(result.Error);
  EXPECT_EQ(result.Error->Text(), "door32.sys line 9: \"abc\" is not a number");
}

// Whatever the bytes, a parser gives a record or a refusal, never both.
TEST(DropFileJunk, NeverBothNeverNeither) {
  std::string binary;
  // Every byte value once, so control characters, zero and the line ends all occur in one text.
  for (int i = 0; i < 256; ++i) binary += static_cast<char>(i);
  const std::string junk[] = {
      "",
      std::string(1, '\0'),
      std::string(500, '\0'),
      binary,
      binary + binary + "\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n",
      std::string(60, '\n'),
      std::string(60, '\r'),
      Join(Lines(60, std::string(30, '9'))),
      Join(Lines(60, "-" + std::string(30, '9'))),
      Join(Lines(60, "\xEF\xBB\xBF")),
      Join(With(Door32Lines(), 2, std::string("5\0", 2))),
      std::string(100000, 'x'),
  };
  // Each text goes to all three parsers, whatever format it resembles. The long runs of digits
  // test overflow, and the 60-line texts have enough lines to get past the count check to the
  // values.
  for (Parser parse : {ParseDoor32, ParseDoorSys, ParseDorInfo}) {
    for (const std::string& text : junk) {
      const DropFileResult result = parse(text, "DORINFO1.DEF");
      // Unequal flags mean that exactly one of the two is set.
      EXPECT_NE(result.File.has_value(), result.Error.has_value());
      if (result.Error) {
        // Holds even for the line of 100000 characters, because the quoted value is cut short.
        EXPECT_LE(result.Error->Text().size(), 200u);
      }
      if (result.File) {
        EXPECT_GE(result.File->MinutesLeft, 1);
        EXPECT_LE(result.File->MinutesLeft, 1440);
        EXPECT_GE(result.File->Node, 1);
        EXPECT_LE(result.File->Node, 255);
      }
    }
  }
}

TEST(DoorSysResults, OnlyTheReadBackLinesChange) {
  const Lines lines = DoorSysLines();
  Lines expected = With(With(With(lines, 15, "250"), 18, "1200"), 19, "20");
  const struct {
    const char* Name;
    std::string Text;
    std::string Result;
  } cases[] = {
      {"CR LF", Join(lines), Join(expected)},
      {"LF", Join(lines, "\n"), Join(expected, "\n")},
      {"no final end", Join(lines).substr(0, Join(lines).size() - 2), Join(expected).substr(0, Join(expected).size() - 2)},
      {"mixed ends", "COM1:\n19200\r\n8\r" + Join(Lines(lines.begin() + 3, lines.end())),
       "COM1:\n19200\r\n8\r" + Join(Lines(expected.begin() + 3, expected.end()))},
      {"trailing blanks on other lines kept", Join(With(lines, 10, "John Smith  ")),
       Join(With(expected, 10, "John Smith  "))},
      {"short file", Join(Lines(lines.begin(), lines.begin() + 16)), Join(Lines(expected.begin(), expected.begin() + 16))},
      {"byte order mark kept", "\xEF\xBB\xBF" + Join(lines), "\xEF\xBB\xBF" + Join(expected)},
      {"CR CR LF kept, lines counted as read", Join(lines, "\r\r\n"), Join(expected, "\r\r\n")},
  };
  for (const auto& c : cases) {
    DropFile file;
    // Only the text is set and Lines stays empty, so the result must come from the text.
    file.Text = c.Text;
    EXPECT_EQ(DoorSysWithResults(file, 250, 20), c.Result) << c.Name;
  }
  // A file parsed keeps its text for the write-back.
  const DropFile& parsed = Accepted(ParseDoorSys(Join(lines, "\n"), "DOOR.SYS"));
  EXPECT_EQ(DoorSysWithResults(parsed, 250, 20), Join(expected, "\n"));
  // A record made without the text is written from its lines.
  DropFile made;
  made.Lines = lines;
  // With no original line ends to follow, CR LF is used.
  EXPECT_EQ(DoorSysWithResults(made, 250, 20), Join(expected));
}

class DropFileFind : public KitTest {
 protected:
  // The file with its modification time `age` seconds before a fixed time.
  void Make(const std::string& name, int age, const std::string& text = "") {
    WriteFile(name, text);
    // The two entries are access and modification time. Whole seconds without nanoseconds make
    // equal ages exact ties, which the tests for the order of kinds need.
    const timespec times[2] = {{1'700'000'000 - age, 0}, {1'700'000'000 - age, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, (Dir() / name).c_str(), times, 0), 0);
  }
  // Gives the name without the directory, and an empty string when nothing was found.
  std::string Found() { return std::filesystem::path(FindDropFile(Dir().string())).filename().string(); }
};

TEST_F(DropFileFind, NewestInAnyCaseThenByKind) {
  // The newest file wins; on equal times DOOR32.SYS comes before DOOR.SYS, and that before
  // DORINFO. In the row "others ignored" the wrong names are 90 seconds newer, so they would win
  // if they were not left out.
  const struct {
    const char* Name;
    std::vector<std::pair<const char*, int>> Files;
    const char* Found;
  } cases[] = {
      {"one lower-case", {{"door32.sys", 0}}, "door32.sys"},
      {"mixed case", {{"Door.Sys", 0}}, "Door.Sys"},
      {"dorinfo letter", {{"DORINFOA.DEF", 0}}, "DORINFOA.DEF"},
      {"newest wins", {{"DOOR32.SYS", 60}, {"DOOR.SYS", 0}, {"DORINFO1.DEF", 30}}, "DOOR.SYS"},
      {"newest dorinfo", {{"door32.sys", 60}, {"dorinfo1.def", 0}}, "dorinfo1.def"},
      {"tie: DOOR32.SYS", {{"DORINFO1.DEF", 0}, {"DOOR.SYS", 0}, {"door32.sys", 0}}, "door32.sys"},
      {"tie: DOOR.SYS", {{"DORINFO1.DEF", 0}, {"DOOR.SYS", 0}}, "DOOR.SYS"},
      {"others ignored", {{"DOOR.SYS.BAK", 0}, {"DORINFO12.DEF", 0}, {"EXITINFO.BBS", 0}, {"DOOR.SYS", 90}}, "DOOR.SYS"},
      {"none", {{"README", 0}}, ""},
  };
  for (const auto& c : cases) {
    // All rows share one directory, so the files of the previous row have to go first.
    for (const auto& entry : std::filesystem::directory_iterator(Dir())) std::filesystem::remove_all(entry.path());
    for (const auto& [name, age] : c.Files) Make(name, age);
    EXPECT_EQ(Found(), c.Found) << c.Name;
  }
}

TEST_F(DropFileFind, AFileNamedIsTaken) {
  Make("DOOR.SYS", 0);
  Make("door32.sys", 100);
  const std::string named = (Dir() / "door32.sys").string();
  // The named file is returned although DOOR.SYS beside it is 100 seconds newer.
  EXPECT_EQ(FindDropFile(named), named);
  // Named in another letter case, it is found as it is spelled.
  EXPECT_EQ(FindDropFile((Dir() / "DOOR32.SYS").string()), named);
  // A named file that does not exist gives nothing; the search does not fall back to the others in
  // the directory.
  EXPECT_EQ(FindDropFile((Dir() / "DORINFO1.DEF").string()), "");
  EXPECT_EQ(FindDropFile((Dir() / "missing").string()), "");
  // A directory under a drop file's name is not a drop file.
  std::filesystem::remove(Dir() / "DOOR.SYS");
  // Created just now, the directory is newer than door32.sys and would win if its type were not
  // checked.
  std::filesystem::create_directory(Dir() / "DOOR.SYS");
  EXPECT_EQ(Found(), "door32.sys");
}

// The node directory is where the drop file is, whatever the working
// directory: the log goes there.
TEST_F(DropFileFind, TheDirectoryOfADropFileOrOfTheDirectoryNamed) {
  std::filesystem::create_directory(Dir() / "node3");
  const std::string dir = Dir().string();
  // An existing directory is returned with a slash at its end, whether it was typed or not. Any
  // other name loses its last part, even if nothing exists there, and a bare file name leaves an
  // empty string.
  const struct {
    std::string Named, Directory;
  } cases[] = {
      {dir + "/node3/door32.sys", dir + "/node3/"},
      {dir + "/node3", dir + "/node3/"},
      {dir + "/node3/", dir + "/node3/"},
      {dir + "/missing/DOOR.SYS", dir + "/missing/"},
      {"door32.sys", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(DropFileDirectory(c.Named), c.Directory) << c.Named;
}

TEST_F(DropFileFind, ReadByName) {
  WriteFile("door32.sys", Join(Door32Lines(), "\n"));
  WriteFile("Door.Sys", Join(DoorSysLines()));
  WriteFile("dorinfo3.def", Join(DorInfoLines()));
  // Holds valid DOOR32.SYS text, so its refusal below shows that the file name, not the content,
  // chooses the parser.
  WriteFile("notes.txt", Join(Door32Lines()));
  const DropFileResult door32 = ReadDropFile((Dir() / "door32.sys").string());
  ASSERT_TRUE(door32.File);
  EXPECT_EQ(door32.File->Kind, DropKind::Door32);
  // The LF ends are still there: the text is kept as read from disk.
  EXPECT_EQ(door32.File->Text, Join(Door32Lines(), "\n"));
  const DropFileResult doorSys = ReadDropFile((Dir() / "Door.Sys").string());
  ASSERT_TRUE(doorSys.File);
  EXPECT_EQ(doorSys.File->Kind, DropKind::DoorSys);
  const DropFileResult dorInfo = ReadDropFile((Dir() / "dorinfo3.def").string());
  ASSERT_TRUE(dorInfo.File);
  EXPECT_EQ(dorInfo.File->Node, 3);
  for (const char* name : {"notes.txt", "missing.def", "DORINFO9.DEF"}) {
    const DropFileResult refused = ReadDropFile((Dir() / name).string());
    EXPECT_FALSE(refused.File) << name;
    ASSERT_TRUE(refused.Error) << name;
    // These refusals concern the file itself, so no line is named.
    EXPECT_EQ(refused.Error->Line, 0);
  }
  std::filesystem::create_directory(Dir() / "sub");
  // Opening a pipe for reading normally blocks until something writes to it, so a reader that did
  // not check the file type first would hang here.
  ASSERT_EQ(mkfifo((Dir() / "sub" / "DOOR.SYS").c_str(), 0600), 0);
  const DropFileResult fifo = ReadDropFile((Dir() / "sub" / "DOOR.SYS").string());
  ASSERT_TRUE(fifo.Error);
  EXPECT_EQ(fifo.Error->Text(), "DOOR.SYS: is not a file");
}

}  // namespace
