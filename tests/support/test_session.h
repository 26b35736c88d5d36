#pragma once
// The one way a unit test, a fuzz input or a benchmark opens a session: the
// kit reset on the given clock and line (support/kit_session.h), then put in
// the state DoorStartup leaves for a caller on the line or a sysop at the
// console, with the facts the host's files would have given.
//
//   OpenTestSession({.driver = &line, .avatar = true, .timeLeft = 600});
//
// The caller's terminal and line (ansi, avatar, local) are always set; a
// fact left unset stays as the reset, or the test before the call, left it.
#include <cstdint>
#include <optional>
#include <string>

namespace doorkit::internal {
class Clock;
class FossilDriver;
}  // namespace doorkit::internal

struct TestSessionOptions {
  // false: the session opens on the kit as it stands, for a test that has
  // put its own fakes or records in place first; clock and driver unused.
  bool reset = true;
  Clock* clock = nullptr;          // nullptr: the real clock
  FossilDriver* driver = nullptr;  // nullptr: the real line driver
  // false: the kit as it stands before DoorStartup, with only the facts
  // below set, for the tests of the start-up's own parts.
  bool open = true;
  bool ansi = true;
  bool avatar = false;
  // The sysop at the console: no baud rate, no port open.
  bool local = false;
  // true: the caller's port opened through the line driver, as the
  // start-up opens it (a refusal halts); false: marked open without a
  // word to the driver.
  bool openLine = false;
  // The caller's record as EXITINFO.BBS brings it. Left unset, a remote
  // caller is John Smith at 38400 baud with 60 minutes on COM1; a local
  // session, and a kit not yet started, has none of them.
  std::optional<std::string> userName{};
  std::optional<uint16_t> timeLeft{};
  std::optional<uint16_t> baud{};
  std::optional<uint8_t> comPort{};
  // Page 10 shows no status rows; any other keeps the bottom two for them.
  uint8_t statusPage = 10;
  // The node and its places as the command line and the host's files give
  // them.
  std::optional<uint8_t> nodeNumber{};
  std::optional<std::string> workDir{};
  std::optional<std::string> systemDir{};
  std::optional<std::string> startDir{};
  std::optional<std::string> programDir{};
  std::optional<std::string> exitInfoPath{};
  bool exitInfoLoaded = false;  // the caller's record counts as read from exitInfoPath
  std::optional<uint8_t> localAttr{};
  std::optional<uint8_t> remoteAttr{};
};

// Replaces any session still open.
void OpenTestSession(const TestSessionOptions& options);
