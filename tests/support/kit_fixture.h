#pragma once
// The base of the kit's unit tests: every record reset, a fake clock and a
// fake line in place, and a fresh temporary directory as the current one.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/time/clock.h"
#include "platform/line/fake_line.h"
#include "support/test_session.h"

class KitTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A file in the temporary directory, written whole.
  void WriteFile(const std::string& name, const std::string& bytes);
  std::string ReadFile(const std::string& name) const;
  std::filesystem::path Dir() const { return dir_; }

  // The door's state as DoorStartup leaves it (support/test_session.h), on
  // the kit as the fixture and the test have set it up: SetUp has reset it
  // on this fixture's clock and line.
  void OpenSession(TestSessionOptions options);
  // The two openings most tests want: ANSI or AVATAR or plain, remote on
  // the fake line; or the sysop at the console.
  void StartRemoteSession(bool ansi = true, bool avatar = false);
  void StartLocalSession();

  FakeClock clock;
  FakeLine line;

 private:
  std::filesystem::path dir_;
  std::filesystem::path previousDir_;
};

// The text of screen row y (1-25), trailing blanks dropped.
std::string ScreenRowText(int y);
