// Art files end with a SAUCE record, often with comment lines before it,
// behind a DOS end-of-file mark. Whatever the caller's terminal and however
// the file is shown, the picture goes out whole and the trailer never does,
// neither on the line nor on the sysop's screen.
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "platform/dos/dos_files.h"
#include "platform/pc/screen.h"
#include "session/session.h"
#include "support/kit_fixture.h"
#include "texts/display_file.h"
#include "texts/display_sauce.h"
#include "util/bytes.h"

namespace {

// A text field of the record: its bytes, then blanks to the width.
std::string Field(const std::string& text, size_t width) {
  std::string f = text.substr(0, width);
  f.resize(width, ' ');
  return f;
}
std::string Word(uint16_t v) { return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)}; }
std::string Long(uint32_t v) { return Word(static_cast<uint16_t>(v & 0xFFFF)) + Word(static_cast<uint16_t>(v >> 16)); }

// The 128-byte record, field by field in the published layout.
std::string SauceRecord(uint32_t fileSize, uint8_t dataType, uint8_t fileType, uint8_t comments) {
  std::string r = "SAUCE" + std::string("00");
  r += Field("Friday Night Quiz Logo", 35);
  r += Field("Trivia Artist", 20);
  r += Field("Pub Crawl Art", 20);
  r += "19960412";                              // date, CCYYMMDD
  r += Long(fileSize);                          // the picture's size
  r += static_cast<char>(dataType);             // 1: character
  r += static_cast<char>(fileType);             // 0: ASCII, 1: ANSI, 5: AVATAR
  r += Word(80) + Word(25) + Word(0) + Word(0);  // TInfo1-4: width, lines
  r += static_cast<char>(comments);
  r += static_cast<char>(0x01);  // TFlags: no blink
  r += std::string("IBM VGA").append(22 - 7, '\0');  // TInfoS, zero-padded
  return r;
}

std::string CommentBlock() {
  return "COMNT" + Field("Drawn for the quiz door's title screen", 64) + Field("Greets to everyone at the pub", 64);
}

// The picture with its end-of-file mark and the trailer behind it.
std::string ArtFile(const std::string& picture, uint8_t fileType, bool comments) {
  const auto size = static_cast<uint32_t>(picture.size());
  return picture + '\x1A' + (comments ? CommentBlock() : "") + SauceRecord(size, 1, fileType, comments ? 2 : 0);
}

// Words of the trailer: none of them may be seen anywhere.
const char* const TrailerWords[] = {"SAUCE", "COMNT", "Friday Night", "Trivia Artist", "Pub Crawl", "19960412",
                                    "Drawn for", "Greets", "IBM VGA"};

enum class Caller { Plain, Ansi, Avatar, Local };

struct Picture {
  std::string Bytes;  // as stored, before the trailer
  const char* Name;
  uint8_t FileType;
};

// The AVATAR picture sets colour 1Ah and goes to column 26: an argument
// byte of 1Ah is part of its command, not the end of the file.
const Picture Plain{"Quiz Night\r\nEvery Friday at eight\r\n", "ART.ASC", 0};
const Picture Ansi{"\x1b[1;33mQuiz Night\x1b[0m\r\n\x1b[32mEvery Friday at eight\x1b[0m\r\n", "ART.ANS", 1};
const Picture Avatar{std::string("\x16\x01\x1A") + "Quiz Night\r\n" + "\x16\x08\x02\x1A" + "Every Friday at eight" + "\x16\x01\x07",
                     "ART.AVT", 5};

struct ShowPath {
  const char* Title;
  uint8_t Pause;
  const char* HotKeys;
};
const ShowPath Paths[] = {{"NonStop", 0, ""}, {"Paged", 1, ""}, {"HotKeys", 0, "sS"}, {"PagedHotKeys", 1, "sS"}};

using SauceParam = std::tuple<Caller, bool, ShowPath>;

class DisplaySauceTest : public KitTest, public ::testing::WithParamInterface<SauceParam> {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    const Caller caller = std::get<0>(GetParam());
    OpenSession({.ansi = caller != Caller::Plain,
                 .avatar = caller == Caller::Avatar,
                 .local = caller == Caller::Local,
                 .timeLeft = 60});
    SetWord(ExitImage(), Xi::ScreenLength, 24);
    const bool comments = std::get<1>(GetParam());
    for (const Picture* p : {&Plain, &Ansi, &Avatar}) WriteFile(p->Name, ArtFile(p->Bytes, p->FileType, comments));
  }
  const Picture& Expected() const {
    switch (std::get<0>(GetParam())) {
      case Caller::Plain:
        return Plain;
      case Caller::Avatar:
        return Avatar;
      default:
        return Ansi;  // the local session is an ANSI one
    }
  }
  static std::string Screen() {
    std::string s;
    for (int y = 1; y <= ScreenRows; ++y) s += ScreenRowText(y) + "\n";
    return s;
  }
};

TEST_P(DisplaySauceTest, ThePictureIsShownAndTheTrailerIsNot) {
  const ShowPath& path = std::get<2>(GetParam());
  EXPECT_EQ(DisplayFile("ART", path.HotKeys, path.Pause), DisplayResult::Done);

  const std::string screen = Screen();
  EXPECT_NE(screen.find("Quiz Night"), std::string::npos) << screen;
  EXPECT_NE(screen.find("Every Friday at eight"), std::string::npos) << screen;
  for (const char* word : TrailerWords) {
    EXPECT_EQ(screen.find(word), std::string::npos) << word << " on the local screen:\n" << screen;
    EXPECT_EQ(line.Sent.find(word), std::string::npos) << word << " sent to the caller";
  }
  if (std::get<0>(GetParam()) == Caller::Local) {
    EXPECT_EQ(line.Sent, "");
    return;
  }
  // The picture goes out as it is stored, and it is the last thing sent:
  // not even the end-of-file mark follows it.
  const std::string& picture = Expected().Bytes;
  const size_t at = line.Sent.find(picture);
  ASSERT_NE(at, std::string::npos) << "the picture was not sent whole";
  EXPECT_EQ(line.Sent.substr(at + picture.size()), "");
}

std::string SauceCaseName(const ::testing::TestParamInfo<SauceParam>& info) {
  static const char* const callers[] = {"Plain", "Ansi", "Avatar", "Local"};
  return std::string(callers[static_cast<int>(std::get<0>(info.param))]) +
         (std::get<1>(info.param) ? "WithComments" : "NoComments") + std::get<2>(info.param).Title;
}

INSTANTIATE_TEST_SUITE_P(Cases, DisplaySauceTest,
                         ::testing::Combine(::testing::Values(Caller::Plain, Caller::Ansi, Caller::Avatar, Caller::Local),
                                            ::testing::Bool(), ::testing::ValuesIn(Paths)),
                         SauceCaseName);

// Where the picture ends, for trailers that are there, broken or missing.
struct LengthCase {
  const char* Title;
  std::string Bytes;
  long Shown;
};
void PrintTo(const LengthCase& c, std::ostream* os) { *os << c.Title; }

const std::string Art = "\x1b[31mred\x1b[0m\r\n";
const long ArtSize = static_cast<long>(Art.size());
const std::string Record0 = SauceRecord(0, 1, 1, 0), Record2 = SauceRecord(0, 1, 1, 2);

class DisplayedLengthTest : public KitTest, public ::testing::WithParamInterface<LengthCase> {};

TEST_P(DisplayedLengthTest, EndsBeforeTheTrailer) {
  WriteFile("ART.ANS", GetParam().Bytes);
  DosFile file;
  ASSERT_EQ(file.Open("ART.ANS", FileMode::ReadOnly), 0);
  EXPECT_EQ(DisplayedLength(file), GetParam().Shown);
  EXPECT_EQ(file.Position(), 0);  // the display reads from the start
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DisplayedLengthTest,
    ::testing::Values(
        LengthCase{"NoTrailer", Art, ArtSize},
        // End-of-file bytes that fill a gap, or pad the last sector, are no
        // trailer: what follows them is still the picture.
        LengthCase{"EndOfFileBytesInside", Art + "\x1A\x1A" + Art, 2 * ArtSize + 2},
        LengthCase{"PaddedToASector", Art + std::string(128, '\x1A'), ArtSize + 128},
        LengthCase{"Record", Art + '\x1A' + Record0, ArtSize},
        LengthCase{"RecordWithComments", Art + '\x1A' + CommentBlock() + Record2, ArtSize},
        LengthCase{"RecordWithoutTheMark", Art + Record0, ArtSize},
        LengthCase{"OnlyTheRecord", Record0, 0},
        LengthCase{"OnlyTheMarkAndTheRecord", '\x1A' + Record0, 0},
        LengthCase{"ARecordTooShort", Art + '\x1A' + Record0.substr(0, 127), ArtSize + 128},
        LengthCase{"AnotherVersion", Art + '\x1A' + "SAUCE01" + Record0.substr(7), ArtSize + 129},
        // The record counts two lines the file does not hold: only the
        // record itself is known to be trailer.
        LengthCase{"CommentsMissing", Art + '\x1A' + Record2, ArtSize}),
    [](const auto& info) { return std::string(info.param.Title); });

}  // namespace
