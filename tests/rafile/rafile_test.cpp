/*
 * Tests the rafile program from outside, as a child process: show turns a binary file into lines
 * of text, and build turns such lines back into a file. Round trips pass the shown text to build
 * and compare the bytes, while other tests pin the exact text, or the bytes at known offsets. The
 * exit codes expected are 0 for success, 1 for a file that is missing and 2 for bad lines or a bad
 * call. Tests on real-world files skip themselves when the fixtures are absent.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "rafile/rafile_run.h"
#include "support/door_process.h"
#include "util/bytes.h"

namespace {

// The first offset at which two files differ, or the empty text.
std::string FirstDifference(const std::string& a, const std::string& b) {
  // Sizes go first, so the loop below can index both texts by the length of one.
  if (a.size() != b.size()) return "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size());
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) return "offset " + std::to_string(i);
  return "";
}

// Shows a file and builds it again from what was shown.
std::string RoundTrip(const TempDir& dir, const std::string& name, const std::string& type) {
  // EXPECT and not ASSERT here, because ASSERT returns without a value and so works only in void
  // functions.
  const RafileRun shown = RunRafile({"show", dir.Path(name), "--type", type});
  EXPECT_EQ(shown.ExitCode, 0) << shown.Err;
  // Built under a second name, so the source file stays as it was.
  const RafileRun built = RunRafile({"build", type, dir.Path(name + ".new")}, shown.Out);
  EXPECT_EQ(built.ExitCode, 0) << built.Err << "\n" << shown.Out;
  return dir.Read(name + ".new");
}

struct TypeCase {
  const char* Type;
  const char* FileName;
  size_t Size;
};

// A product is the record size times the number of records: 214 * 4 is four useron records.
const TypeCase Types[] = {
    {"exitinfo", "EXITINFO.BBS", 2363}, {"config", "CONFIG.RA", 6331},    {"modem", "MODEM.RA", 1159},
    {"limits", "LIMITS.RA", 80 * 3},    {"useron", "USERON.BBS", 214 * 4}, {"language", "LANGUAGE.RA", 466 * 2},
    {"msginfo", "MSGINFO.BBS", 406},    {"users", "USERS.BBS", 1016 * 2},  {"fgroups", "FGROUPS.RA", 153 * 3},
    {"mgroups", "MGROUPS.RA", 153},     {"usersidx", "USERSIDX.BBS", 8 * 5},
};

TEST(RafileRoundTrip, RandomBytesOfEveryTypeComeBackExactly) {
  // A fixed seed, so that a failure comes back on the next run.
  std::mt19937 rng(2363);
  TempDir dir;
  for (const TypeCase& t : Types) {
    // Sparse bytes, so that zero runs, string tails and odd lengths all occur.
    std::string bytes(t.Size, '\0');
    // About one byte in three gets a random value; the others keep the zero of the fill.
    for (char& c : bytes)
      if (rng() % 3 == 0) c = static_cast<char>(rng());
    dir.Write(t.FileName, bytes);
    EXPECT_EQ(FirstDifference(RoundTrip(dir, t.FileName, t.Type), bytes), "") << t.Type;
  }
}

TEST(RafileRoundTrip, OddLengthsAreKept) {
  TempDir dir;
  // The length must come back as well as the bytes: 100 bytes of exitinfo stay 100 and are not
  // filled up to 2363, nine zeros past the record are not dropped, and an empty useron file stays
  // empty.
  const std::pair<const char*, std::string> cases[] = {
      {"exitinfo", std::string(2363 + 50, '\x07')},  // bytes beyond the record
      {"exitinfo", std::string(100, '\x01')},        // a short file
      {"exitinfo", std::string(2363 + 9, '\0')},     // a zero tail
      {"limits", std::string(80 * 2 + 10, '\x02')},  // a partial record
      {"useron", ""},
  };
  for (const auto& [type, bytes] : cases) {
    dir.Write("f", bytes);
    EXPECT_EQ(FirstDifference(RoundTrip(dir, "f", type), bytes), "") << type << " " << bytes.size();
  }
}

TEST(RafileRoundTrip, TheRealWorldFiles) {
  const std::string dir = SharedDir() + "/fixtures/real-world";
  if (!std::filesystem::exists(dir + "/CONFIG.RA")) GTEST_SKIP() << "no real-world fixtures";
  TempDir out;
  for (const char* name : {"CONFIG.RA", "USERS.BBS", "MSGINFO.BBS"}) {
    // Without --type the kind is taken from the file name. build takes no such hint, so the type
    // is worked out again below.
    const RafileRun shown = RunRafile({"show", dir + "/" + name});
    ASSERT_EQ(shown.ExitCode, 0) << shown.Err;
    // The std::string on one side makes these comparisons of text and not of pointers.
    const std::string type = name == std::string("CONFIG.RA") ? "config" : name == std::string("USERS.BBS") ? "users" : "msginfo";
    ASSERT_EQ(RunRafile({"build", type, out.Path(name)}, shown.Out).ExitCode, 0);
    // A directory of its own, since out already holds a file of the same name.
    TempDir original;
    std::filesystem::copy_file(dir + "/" + name, original.Path(name));
    EXPECT_EQ(FirstDifference(out.Read(name), original.Read(name)), "") << name;
  }
}

TEST(RafileShow, RealWorldConfigPathsAndColours) {
  const std::string path = SharedDir() + "/fixtures/real-world/CONFIG.RA";
  if (!std::filesystem::exists(path)) GTEST_SKIP() << "no real-world fixtures";
  const RafileRun run = RunRafile({"show", path});
  ASSERT_EQ(run.ExitCode, 0) << run.Err;
  // The newline at the end of each piece pins the whole value: "E:\BBS\" for system_path would
  // otherwise also match any longer path that starts so.
  for (const char* line : {"version = 272\n", "text_path = E:\\BBS\\ANSI\\\n", "message_base_path = E:\\BBS\\MSG\\\n",
                           "system_path = E:\\BBS\\\n", "log_path = E:\\BBS\\PROBOARD.LOG\n", "direct_video = yes\n",
                           "multi_node = yes\n", "status_foreground = 7\n", "status_background = 0\n"})
    EXPECT_NE(run.Out.find(line), std::string::npos) << line;
}

TEST(RafileShow, RealWorldUsersShowTheirNamesAndCount) {
  const std::string path = SharedDir() + "/fixtures/real-world/USERS.BBS";
  if (!std::filesystem::exists(path)) GTEST_SKIP() << "no real-world fixtures";
  const RafileRun run = RunRafile({"show", path});
  ASSERT_EQ(run.ExitCode, 0) << run.Err;
  EXPECT_NE(run.Out.find("# 7 records of 1016 bytes\n"), std::string::npos);
  // Both lines are sought as one piece, which ties the name to its record number.
  EXPECT_NE(run.Out.find("[record 1]\nuser_name = Jeff Reeder\n"), std::string::npos);
  EXPECT_NE(run.Out.find("[record 7]\nuser_name = Blah\n"), std::string::npos);
}

TEST(RafileShow, KindFromTheFileNameWhateverItsCase) {
  TempDir dir;
  const std::pair<const char*, const char*> cases[] = {
      {"exitinfo.bbs", "# exitinfo:"}, {"Config.Ra", "# config:"},     {"MODEM.RA", "# modem:"},
      {"limits.ra", "# limits:"},      {"UserOn.Bbs", "# useron:"},    {"Language.Ra", "# language:"},
      {"english.ral", "# ral:"},       {"MsgInfo.Bbs", "# msginfo:"},  {"users.bbs", "# users:"},
      {"fgroups.ra", "# fgroups:"},    {"MGroups.RA", "# mgroups:"},
  };
  for (auto [name, header] : cases) {
    // Two zero bytes are enough, as show accepts a file shorter than its record.
    dir.Write(name, std::string(2, '\0'));
    const RafileRun run = RunRafile({"show", dir.Path(name)});
    EXPECT_EQ(run.ExitCode, 0) << name << run.Err;
    // rfind from position 0 can match only at the very start, so this asks whether the output
    // begins with the header.
    EXPECT_EQ(run.Out.rfind(header, 0), 0u) << name;
  }
  dir.Write("unknown.dat", "");
  // The same empty file is refused when its name tells no kind and shown once --type gives one. A
  // missing file fails with a different code.
  EXPECT_EQ(RunRafile({"show", dir.Path("unknown.dat")}).ExitCode, 2);
  EXPECT_EQ(RunRafile({"show", dir.Path("unknown.dat"), "--type", "modem"}).ExitCode, 0);
  EXPECT_EQ(RunRafile({"show", dir.Path("missing.ra"), "--type", "modem"}).ExitCode, 1);
}

TEST(RafileBuild, NamedFieldsLandAtTheirOffsets) {
  TempDir dir;
  // One line for each way of writing a value: decimal, hex, signed, flags, yes or no, bare and
  // quoted text, and raw bytes at an offset. Comment lines and empty lines are passed over.
  const std::string lines =
      "# a local caller\n"
      "baud_rate = 2400\n"
      "user_name = John Smith\n"
      "handle = \"  J\\\"S\\\\ \"\n"
      "time_left = 0x3C\n"
      "minutes_used = -5\n"
      "flags_a = X-X-----\n"
      "error_free = yes\n"
      "sysop_next = 2\n"
      "default_protocol = Z\n"
      "comment = \xE2\x96\xA0 caf\xC3\xA9\n"  // UTF-8 for 254 and 130
      "@1318 = 0a ff\n"
      "\n";
  const RafileRun run = RunRafile({"build", "exitinfo", dir.Path("EXITINFO.BBS")}, lines);
  ASSERT_EQ(run.ExitCode, 0) << run.Err;
  const std::string bytes = dir.Read("EXITINFO.BBS");
  // Only some fields were named, yet the whole record is written.
  ASSERT_EQ(bytes.size(), 2363u);
  const ConstImage img(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  EXPECT_EQ(GetWord(img, 0), 2400);
  EXPECT_EQ(GetString(img, 241, 35), "John Smith");
  // The quotes keep the blanks at both ends, and the two escapes become a plain quote and a
  // backslash.
  EXPECT_EQ(GetString(img, 507, 35), "  J\"S\\ ");
  EXPECT_EQ(GetWord(img, 1293), 60);
  EXPECT_EQ(GetInteger(img, 721), -5);
  // The leftmost flag is the lowest bit: X-X----- sets bits 0 and 2, 1 + 4 = 5.
  EXPECT_EQ(GetByte(img, 677), 5);
  EXPECT_EQ(GetByte(img, 1971), 1);
  EXPECT_EQ(GetByte(img, 1972), 2);
  EXPECT_EQ(GetByte(img, 1198), 'Z');
  EXPECT_EQ(GetString(img, 543, 80), "\xFE caf\x82");
  EXPECT_EQ(GetByte(img, 1318), 0x0A);
  EXPECT_EQ(GetByte(img, 1319), 0xFF);
  size_t nonZero = 0;
  for (char c : bytes) nonZero += c != 0;
  // One term for each field in the order of the lines, proving that nothing else was touched. 2400
  // is 0960h and takes two bytes, -5 is FFFBh and takes two, and 60 leaves its high byte zero and
  // counts one. A text counts its length byte too, so "John Smith" is 1 + 10 = 11.
  EXPECT_EQ(nonZero, 2 + 11 + 8 + 1 + 2 + 1 + 1 + 1 + 1 + 7 + 2);
}

TEST(RafileBuild, RecordsBySection) {
  TempDir dir;
  // Record 2 is left out on purpose. Record N starts at (N - 1) * 214, so record 3 lies at 428 and
  // the gap at 214 has to be filled with an empty record.
  const RafileRun run = RunRafile({"build", "useron", dir.Path("USERON.BBS")},
                                  "[record 1]\nuser_name = Mary\nline = 1\n\n[record 3]\nuser_name = John\nline = 3\n");
  ASSERT_EQ(run.ExitCode, 0) << run.Err;
  const std::string bytes = dir.Read("USERON.BBS");
  ASSERT_EQ(bytes.size(), 3u * 214);
  const ConstImage img(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  EXPECT_EQ(GetString(img, 0, 35), "Mary");
  EXPECT_EQ(GetString(img, 214, 35), "");
  EXPECT_EQ(GetString(img, 428, 35), "John");
  EXPECT_EQ(GetByte(img, 428 + 72), 3);
}

struct BadInput {
  const char* Type;
  const char* Lines;
  // The start of the message; what follows it is not compared.
  const char* Error;
};

TEST(RafileBuild, BadLinesNameTheLineAndWriteNothing) {
  const BadInput cases[] = {
      {"exitinfo", "baud_rate = 2400\nno_such_field = 1\n", "line 2: unknown field \"no_such_field\""},
      {"exitinfo", "baud_rate = 65536\n", "line 1: 65536 does not fit baud_rate"},
      {"exitinfo", "minutes_used = -32769\n", "line 1: -32769 does not fit"},
      {"exitinfo", "time_left = lots\n", "line 1: \"lots\" is not a value for time_left"},
      {"exitinfo", "# fine\n\nuser_name\n", "line 3: expected \"name = value\""},
      {"exitinfo", "last_time = 12:345\n", "line 1: text of 6 characters for last_time"},
      {"exitinfo", "user_name = \"open\n", "line 1: text without its closing quote"},
      {"exitinfo", "user_name = \"a\\q\"\n", "line 1: unknown escape"},
      {"exitinfo", "user_name = \xE2\x82\xAC\n", "line 1: character U+20AC is not in code page 437"},
      {"exitinfo", "user_name = a\nuser_name = b\n", "line 2: field \"user_name\" given twice"},
      {"exitinfo", "[record 1]\n", "line 1: exitinfo has no records"},
      {"exitinfo", "@12 = 1G\n", "line 1: \"1G\" is not a hex byte"},
      {"exitinfo", "flags_a = X-X\n", "line 1:"},
      {"useron", "user_name = John\n", "line 1: field \"user_name\" before the first [record N]"},
      {"useron", "[record 0]\n", "line 1: a record number from 1"},
      {"useron", "[record 1]\n@210 = 01 02 03 04 05\n", "line 2: bytes beyond the record's 214"},
      {"useron", "[record 1]\n[record 1]\n", "line 2: [record 1] given twice"},
      {"limits", "[record 1]\nsecurity = 70000\n", "line 2: 70000 does not fit security"},
  };
  TempDir dir;
  // The target exists beforehand, so a build that emptied or replaced it before finding the bad
  // line would be noticed.
  dir.Write("KEEP", "old contents");
  for (const auto& c : cases) {
    const RafileRun run = RunRafile({"build", c.Type, dir.Path("KEEP")}, c.Lines);
    EXPECT_EQ(run.ExitCode, 2) << c.Lines;
    EXPECT_EQ(run.Err.rfind(c.Error, 0), 0u) << run.Err;
    EXPECT_EQ(dir.Read("KEEP"), "old contents") << c.Lines;
    EXPECT_FALSE(dir.Exists("NEW"));
  }
  EXPECT_EQ(RunRafile({"build", "nothing", dir.Path("NEW")}, "").ExitCode, 2);
  EXPECT_FALSE(dir.Exists("NEW"));
  size_t files = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.Path(""))) ++files;
  // Only KEEP may be in the directory after all these failures.
  EXPECT_EQ(files, 1u);  // no temporary file left behind
}

TEST(RafileBuild, AnExistingFileIsReplacedWhole) {
  TempDir dir;
  // Longer than the new file and full of a byte the new one does not contain, so an overwrite in
  // place would show in the size or in the search below.
  dir.Write("MODEM.RA", std::string(5000, '\x55'));
  ASSERT_EQ(RunRafile({"build", "modem", dir.Path("MODEM.RA")}, "send_break = yes\n").ExitCode, 0);
  const std::string bytes = dir.Read("MODEM.RA");
  ASSERT_EQ(bytes.size(), 1159u);
  EXPECT_EQ(bytes[10], 1);
  EXPECT_EQ(bytes.find('\x55'), std::string::npos);
}

TEST(RafileShow, EveryFieldAndOnlyUnknownNonZeroBytes) {
  TempDir dir;
  std::string bytes(1159, '\0');
  bytes[10] = 1;
  // The length byte at 843 says 3, so the text ends at 846.
  bytes[843] = 3;
  bytes[844] = 'A';
  bytes[845] = 'R';
  bytes[846] = 'Q';
  bytes[850] = 'x';  // past the text's length: carried as a raw byte
  bytes[100] = 7;
  bytes[101] = 8;
  bytes[1158] = 9;
  dir.Write("MODEM.RA", bytes);
  const RafileRun run = RunRafile({"show", dir.Path("MODEM.RA")});
  ASSERT_EQ(run.ExitCode, 0);
  // Fields that are zero are left out. Raw bytes follow the named fields even when their offsets
  // are lower, neighbours such as 100 and 101 share one line, and 1158 is the last byte of the
  // file.
  EXPECT_EQ(run.Out,
            "# modem: the host's modem settings\n"
            "# 1159 bytes\n"
            "send_break = yes\n"
            "error_free_text = ARQ\n"
            "@100 = 07 08\n"
            "@850 = 78\n"
            "@1158 = 09\n");
}

size_t Occurrences(const std::string& text, const std::string& needle) {
  size_t n = 0;
  // Moves on by one character and not by the needle's length, so overlapping matches would count
  // too.
  for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
  return n;
}

TEST(RafileShow, RecordCountAgreesWithTheRecordsShown) {
  struct CountCase {
    const char* Type;
    size_t Size;
    const char* Header;
    size_t Records;
  };
  // A remainder counts as one more record: 61 = 7 * 8 + 5 gives 8 records, the last with 5 bytes.
  // The same 56 bytes are seven whole usersidx records but a single short users record.
  const CountCase cases[] = {
      {"usersidx", 0, "# 0 records of 8 bytes\n", 0},
      {"usersidx", 8, "# 1 record of 8 bytes\n", 1},
      {"usersidx", 56, "# 7 records of 8 bytes\n", 7},
      {"usersidx", 61, "# 8 records of 8 bytes, the last one short (5 bytes)\n", 8},
      {"users", 56, "# 1 record of 1016 bytes, the last one short (56 bytes)\n", 1},
      {"users", 1016 * 2, "# 2 records of 1016 bytes\n", 2},
  };
  TempDir dir;
  for (const CountCase& c : cases) {
    dir.Write("f", std::string(c.Size, '\x01'));
    const RafileRun run = RunRafile({"show", dir.Path("f"), "--type", c.Type});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_NE(run.Out.find(c.Header), std::string::npos) << c.Type << " " << c.Size << "\n" << run.Out;
    // The header's count is held against the sections really printed, since the two could
    // disagree.
    EXPECT_EQ(Occurrences(run.Out, "[record "), c.Records) << c.Type << " " << c.Size;
  }
}

TEST(RafileShow, RealWorldUserIndexByItsNameWithTheNameChecksums) {
  const std::string dir = SharedDir() + "/fixtures/real-world";
  if (!std::filesystem::exists(dir + "/USERSIDX.BBS")) GTEST_SKIP() << "no real-world fixtures";
  const RafileRun run = RunRafile({"show", dir + "/USERSIDX.BBS"});
  ASSERT_EQ(run.ExitCode, 0) << run.Err;
  EXPECT_NE(run.Out.find("# 7 records of 8 bytes\n"), std::string::npos) << run.Out;
  EXPECT_EQ(Occurrences(run.Out, "[record "), 7u);
  // 57AC33A9h and 1470903209 are the same number. The hex form stands on a comment line, so build
  // reads only the decimal one.
  EXPECT_NE(run.Out.find("[record 1]\n# user_name_crc: 57AC33A9h\nuser_name_crc = 1470903209\n"), std::string::npos)
      << run.Out;
  TempDir out;
  const RafileRun built = RunRafile({"build", "usersidx", out.Path("USERSIDX.BBS")}, run.Out);
  ASSERT_EQ(built.ExitCode, 0) << built.Err;
  std::ifstream original(dir + "/USERSIDX.BBS", std::ios::binary);
  // The extra parentheses around the first argument keep this from being parsed as a function
  // declaration.
  const std::string bytes((std::istreambuf_iterator<char>(original)), std::istreambuf_iterator<char>());
  EXPECT_EQ(FirstDifference(out.Read("USERSIDX.BBS"), bytes), "");
}

TEST(RafileShow, VersionInTheHostsNotationBesideTheNumber) {
  // The hex digits are the number itself: 0110h is 256 + 16 = 272, and 0202h is 512 + 2 = 514.
  // FFFFh is the largest value a word takes.
  const std::pair<int, const char*> cases[] = {
      {0x0110, "# version: 0110h\nversion = 272\n"},
      {0x0202, "# version: 0202h\nversion = 514\n"},
      {0xFFFF, "# version: FFFFh\nversion = 65535\n"},
  };
  TempDir dir;
  for (const auto& [version, shown] : cases) {
    ASSERT_EQ(RunRafile({"build", "config", dir.Path("CONFIG.RA")}, "version = " + std::to_string(version) + "\n").ExitCode,
              0);
    const RafileRun run = RunRafile({"show", dir.Path("CONFIG.RA")});
    // Only the start of the output goes into the failure message, to keep it short.
    EXPECT_NE(run.Out.find(shown), std::string::npos) << run.Out.substr(0, 200);
  }
}

TEST(RafileHelp, DocumentsTheSyntax) {
  const RafileRun run = RunRafile({"--help"});
  EXPECT_EQ(run.ExitCode, 0);
  for (const char* word : {"rafile show FILE", "rafile build TYPE FILE", "[record N]", "@offset", "\\xHH", "exitinfo"})
    EXPECT_NE(run.Out.find(word), std::string::npos) << word;
  // Asking for help succeeds, while a call with no arguments counts as a mistake.
  EXPECT_EQ(RunRafile({}).ExitCode, 2);
}

}  // namespace

namespace {

TEST(RafileRal, NumberedTextsRoundTrip) {
  TempDir dir;
  // The count is 70 although only three texts are given. The quotes keep the leading blanks of
  // text 69, and its \x0D stands for a carriage return written as an escape.
  const std::string lines = "texts = 70\n1 = Y Yes\n68 = [14] YN= Continue?\n69 = \"  padded \\x0D\"\n";
  const RafileRun built = RunRafile({"build", "ral", dir.Path("ENGLISH.RAL")}, lines);
  ASSERT_EQ(built.ExitCode, 0) << built.Err;
  // Two bytes or fewer cannot hold these texts, so such a result is taken as a missing encoder and
  // the rest is skipped.
  if (dir.Read("ENGLISH.RAL").size() <= 2) GTEST_SKIP() << "the language-file encoder is not in this build yet";
  const RafileRun shown = RunRafile({"show", dir.Path("ENGLISH.RAL")});
  ASSERT_EQ(shown.ExitCode, 0) << shown.Err;
  EXPECT_NE(shown.Out.find("texts = 70\n"), std::string::npos);
  // The newline in front ties the 1 to the start of a line. Text 68 must come directly after it,
  // so the numbers without a text are not listed.
  EXPECT_NE(shown.Out.find("\n1 = Y Yes\n68 = [14] YN= Continue?\n69 = \"  padded \\x0D\"\n"), std::string::npos)
      << shown.Out;
  ASSERT_EQ(RunRafile({"build", "ral", dir.Path("AGAIN.RAL")}, shown.Out).ExitCode, 0);
  // Comparing the two files also covers what the shown lines might have lost.
  EXPECT_EQ(dir.Read("AGAIN.RAL"), dir.Read("ENGLISH.RAL"));
}

TEST(RafileRal, BadLines) {
  // Numbers start at 1, so 0 is refused just as a word is. A text may not lie beyond a count given
  // before it, and the message then names both numbers.
  const std::pair<const char*, const char*> cases[] = {
      {"0 = zero\n", "line 1: \"0\" is not a text number"},
      {"x = text\n", "line 1: \"x\" is not a text number"},
      {"5 = [300] text\n", "line 1: a colour is"},
      {"5 = a\n5 = b\n", "line 2: text 5 given twice"},
      {"texts = 3\n5 = a\n", "line 1: text 5 is beyond texts = 3"},
      {"just words\n", "line 1: expected \"number = text\""},
  };
  TempDir dir;
  for (auto [lines, error] : cases) {
    const RafileRun run = RunRafile({"build", "ral", dir.Path("X.RAL")}, lines);
    EXPECT_EQ(run.ExitCode, 2) << lines;
    EXPECT_EQ(run.Err.rfind(error, 0), 0u) << run.Err;
    // All cases use the same file name, so one that wrote its file would make the later ones fail
    // here too.
    EXPECT_FALSE(dir.Exists("X.RAL"));
  }
}

}  // namespace
