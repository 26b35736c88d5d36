/*
 * Gives a test its own temporary directory and a kit session on a fake clock and line. SetUp opens
 * the session and then enters the directory; TearDown undoes both in reverse.
 */
#include "support/kit_fixture.h"

#include <unistd.h>

#include <fstream>
#include <sstream>

#include "platform/pc/screen.h"
#include "support/kit_session.h"

void KitTest::SetUp() {
  OpenKitSession(&clock, &line);
  previousDir_ = std::filesystem::current_path();
  char tmpl[] = "/tmp/doorkit-test-XXXXXX";
  dir_ = mkdtemp(tmpl);
  std::filesystem::current_path(dir_);
}

void KitTest::TearDown() {
  // The directory is left before it is deleted, so the process never stands in a removed one; the
  // error code keeps a failed removal from throwing.
  std::filesystem::current_path(previousDir_);
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
  CloseKitSession();
}

void KitTest::WriteFile(const std::string& name, const std::string& bytes) {
  std::ofstream out(dir_ / name, std::ios::binary);
  out << bytes;
}

std::string KitTest::ReadFile(const std::string& name) const {
  std::ifstream in(dir_ / name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void KitTest::OpenSession(TestSessionOptions options) {
  options.reset = false;
  OpenTestSession(options);
}

void KitTest::StartRemoteSession(bool ansi, bool avatar) { OpenSession({.ansi = ansi, .avatar = avatar}); }

void KitTest::StartLocalSession() { OpenSession({.local = true}); }

std::string ScreenRowText(int y) {
  std::string s;
  // y counts from 1 but ScreenCell from 0: row 25 reads y 24.
  for (int x = 0; x < ScreenCols; ++x) s += static_cast<char>(ScreenCell(x, y - 1).Ch);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}
