/*
 * Checks how ApplyLimits turns a new security level into a time left and a download limit in the
 * exit record. It stores the level, picks a record from LIMITS.RA, takes the minutes used off that
 * record's time limit, and chooses the download column by the line speed. The tests build
 * LIMITS.RA records whose values reveal which record or column was used. Inputs such as the speed
 * and the minutes used are set in the shared image before the call, and the results are read back
 * from it.
 */
#include "platform/base/run_error.h"
#include "session/host_files.h"
#include "session/limits.h"
#include "support/kit_fixture.h"

namespace {

// One record; each download column holds `download` plus the column's
// offset in the record, so a limit read back names the column it came from.
std::string LimitsRecord(uint16_t level, uint16_t timeLimit, uint16_t download = 0) {
  std::string lines = RecordLine(1) + FieldLine("security", level) + FieldLine("time_limit", timeLimit);
  for (const Field& field : ExpandFields(LimitsLayout))
    if (field.Name.starts_with("download_")) lines += FieldLine(field.Name, download + field.Offset);
  return BuildHostFile("limits", lines);
}

class ApplyLimitsTest : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    OpenSession({.open = false, .workDir = Dir().string() + "/", .systemDir = ""});
  }
  uint16_t TimeLeft() { return GetWord(ExitImage(), Xi::TimeLeft); }
  uint16_t DownloadLimit() { return GetWord(ExitImage(), Xi::DownloadLimit); }
};

struct LevelCase {
  uint16_t NewLevel;
  uint16_t ChosenTimeLimit;  // 0: no record qualifies
};

TEST_F(ApplyLimitsTest, HighestLevelNotAboveTheNewOneFirstOfEqualsNeverZero) {
  // Time limits name the records: level 50 appears twice, 0 once.
  WriteFile("LIMITS.RA", LimitsRecord(100, 300) + LimitsRecord(0, 999) + LimitsRecord(50, 150) +
                             LimitsRecord(10, 110) + LimitsRecord(50, 151) + LimitsRecord(65535, 500));
  // Level 60 takes the first level 50 record (150, not 151). Level 5 has only the level 0 record
  // below it, which is never chosen. 65535 matches its own record, while 65534 falls back to level
  // 100, so levels compare as unsigned words.
  const LevelCase cases[] = {{60, 150}, {5, 0}, {0, 0}, {10, 110}, {99, 150}, {100, 300}, {65534, 300}, {65535, 500}};
  for (const auto& c : cases) {
    // With no minutes used, the time left equals the time limit and so names the record.
    SetInteger(ExitImage(), Xi::Elapsed, 0);
    ApplyLimits(c.NewLevel);
    EXPECT_EQ(GetWord(ExitImage(), Xi::Security), c.NewLevel);
    // With no record the limit counts as 0, and the time left is held at its minimum of 1.
    EXPECT_EQ(TimeLeft(), c.ChosenTimeLimit == 0 ? 1 : c.ChosenTimeLimit) << c.NewLevel;
    if (c.ChosenTimeLimit == 0) {
      EXPECT_EQ(DownloadLimit(), 0) << c.NewLevel;
    }
  }
}

TEST_F(ApplyLimitsTest, DownloadColumnBySpeed) {
  WriteFile("LIMITS.RA", LimitsRecord(10, 60, 1000));
  // A speed must match exactly: 2401 does not round down to the 2400 column but goes to column 24,
  // as 57600 does. Speed 0 has a column of its own, 26. At 9600 the limit read back is 1000 + 14 =
  // 1014.
  const std::pair<uint16_t, uint16_t> cases[] = {{0, 26},     {300, 4},     {1200, 6},    {2400, 8},
                                                  {4800, 10},  {7200, 12},   {9600, 14},   {12000, 16},
                                                  {14400, 18}, {16800, 20},  {19200, 22},  {38400, 24},
                                                  {2401, 24},  {57600, 24}};
  for (auto [baud, column] : cases) {
    SetWord(ExitImage(), Xi::Baud, baud);
    ApplyLimits(10);
    EXPECT_EQ(DownloadLimit(), 1000 + column) << baud;
    EXPECT_EQ(DownloadLimitColumn(baud), column) << baud;
  }
}

TEST(TimeLeftUnderLimit, MinutesUsedAreSigned) {
  struct Case {
    uint16_t Limit;
    int16_t Used;
    uint16_t Left;
  };
  // Negative minutes used add time: 10 less -5 is 15. A result of zero or below becomes 1, so 20
  // less 30 does not wrap round to a huge unsigned number.
  const Case cases[] = {{45, 30, 15}, {30, 30, 1}, {20, 30, 1}, {10, -5, 15}, {0, 0, 1}, {0, -3, 3}, {60, 0, 60}};
  for (const auto& c : cases) EXPECT_EQ(TimeLeftUnderLimit(c.Limit, c.Used), c.Left) << c.Limit << " " << c.Used;
}

TEST_F(ApplyLimitsTest, TimeLeftIsTheLimitLessTheMinutesUsed) {
  WriteFile("LIMITS.RA", LimitsRecord(20, 45));
  SetInteger(ExitImage(), Xi::Elapsed, 30);
  ApplyLimits(20);
  EXPECT_EQ(TimeLeft(), 15);
}

TEST_F(ApplyLimitsTest, WorkDirectoryBeforeSystemDirectory) {
  std::filesystem::create_directory(Dir() / "sys");
  Session.SystemDir = (Dir() / "sys").string() + "/";
  WriteFile("sys/LIMITS.RA", LimitsRecord(20, 90));
  ApplyLimits(20);
  EXPECT_EQ(TimeLeft(), 90);
  // Both files now exist, and the 40 shows that the work directory is searched first, here with a
  // lower-case name.
  WriteFile("limits.ra", LimitsRecord(20, 40));
  ApplyLimits(20);
  EXPECT_EQ(TimeLeft(), 40);
}

TEST_F(ApplyLimitsTest, MissingFileChangesOnlyTheLevel) {
  // A missing file differs from a file without a fitting record: the old 33 and 44 stay, where the
  // latter would give 1 and 0.
  SetWord(ExitImage(), Xi::TimeLeft, 33);
  SetWord(ExitImage(), Xi::DownloadLimit, 44);
  ApplyLimits(70);
  EXPECT_EQ(GetWord(ExitImage(), Xi::Security), 70);
  EXPECT_EQ(TimeLeft(), 33);
  EXPECT_EQ(DownloadLimit(), 44);
}

TEST_F(ApplyLimitsTest, PartialRecordIsARunTimeError) {
  // The first record is complete and already fits level 20. Reading still goes on to the end of
  // the file, where the ten odd bytes raise error 100.
  WriteFile("LIMITS.RA", LimitsRecord(20, 40) + std::string(10, '\0'));
  try {
    ApplyLimits(20);
    FAIL() << "no run-time error";
  } catch (const RunErrorRequest& e) {
    EXPECT_EQ(e.Code, 100);
  }
}

}  // namespace
