/*
 * Checks the two texts derived from the global ThisDoor: each row sets a door, then compares its
 * about line and its activity line.
 */
#include "session/door_info.h"

#include <gtest/gtest.h>

#include "platform/base/reset_registry.h"

namespace {

struct AboutCase {
  DoorInfo Door;
  const char* About;
  const char* Activity;
};

class DoorInfoTest : public ::testing::TestWithParam<AboutCase> {
 protected:
  // ThisDoor outlives a test, so it is reset before the next row runs.
  void TearDown() override { ResetKit(); }
};

TEST_P(DoorInfoTest, AboutPageAndActivityText) {
  ThisDoor = GetParam().Door;
  EXPECT_EQ(DoorAboutText(), GetParam().About);
  EXPECT_EQ(DoorActivityText(), GetParam().Activity);
}

// Empty fields take their separators with them: without a version and description the about text
// is just "Wall", with no blank or dash left over.
INSTANTIATE_TEST_SUITE_P(
    Doors, DoorInfoTest,
    ::testing::Values(
        AboutCase{{"QuizDoor", "1.0", "a quiz door", ""}, "QuizDoor 1.0 - a quiz door",
                  "Using a door created with TALV v3.00"},
        AboutCase{{"Wall", "", "", "Writing on the wall"}, "Wall", "Writing on the wall"},
        AboutCase{{"Wall", "2", "", ""}, "Wall 2", "Using a door created with TALV v3.00"},
        // A door that names nothing is named after the kit.
        AboutCase{{}, "A door created with TALV v3.00", "Using a door created with TALV v3.00"}));

TEST(DoorInfoReset, TheKitResetForgetsTheDoor) {
  // Sets an activity too, so the default text below proves that it was cleared.
  ThisDoor = {"Wall", "1", "", "Writing"};
  ResetKit();
  EXPECT_EQ(ThisDoor.Name, "");
  EXPECT_EQ(DoorActivityText(), "Using a door created with TALV v3.00");
}

}  // namespace
