#pragma once
/// @file
/// Testing a door: the door's program started as a process the way a BBS
/// starts it, against a scripted caller who types keys, reads their screen
/// as text rows, drops the carrier and moves the door's clock.
///
/// The test kit is a library of its own, doorkit_testing (CMake:
/// DoorKit::testing; pkg-config: doorkit-testing), so a door's release
/// binary never carries it. It needs libvterm, which plays the caller's
/// ANSI terminal (80 x 25, code page 437 shown as Unicode), and for
/// AdvanceClock libfaketime (Debian's faketime package).
///
/// A door author's first test (GoogleTest here; any framework will do):
///
/// @code
///   #include <doorkit/testing.h>
///   #include <gtest/gtest.h>
///
///   using namespace std::chrono_literals;
///   namespace dt = doorkit::testing;
///
///   TEST(Wall, TheCallersLineIsAddedToTheWall) {
///     dt::DoorSetup setup;
///     setup.Program = "build/walldoor";
///     setup.Caller.Handle = "Zoe";
///     dt::DoorUnderTest door(setup);
///     door.Start();
///     ASSERT_TRUE(door.WaitForText("press Enter to leave the wall")) << door.ScreenText();
///     door.Type("Hello");
///     door.Press(dt::Key::Enter);
///     EXPECT_EQ(door.WaitForExit(), 0);
///     EXPECT_EQ(door.ReadNodeFile("WALL.TXT"), "Zoe\tHello\r\n");
///   }
/// @endcode
///
/// Every call below is made from the test's own thread; a DoorUnderTest is
/// one call of one caller. Errors in the set-up (a directory or a socket
/// that cannot be made, a file that cannot be written) throw
/// std::runtime_error.
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace doorkit::testing {

/// The caller as the BBS knows them, written into the drop file.
struct TestCaller {
  std::string Name = "John Smith";  ///< real name
  std::string Handle = "John";      ///< alias; code page 437 bytes
  int Node = 1;          ///< the node the call is on
  int MinutesLeft = 60;  ///< the time left of the call
  bool Ansi = true;  ///< else a plain-text terminal (emulation 0)
  int Security = 100;  ///< the caller's security level
};

/// What the test's BBS hands the door.
struct DoorSetup {
  /// The door's program. It is started by a link in the node directory, as
  /// a sysop links one binary into each node, so the door's own directory is
  /// the node directory: the files below are both the node's and the door's.
  std::filesystem::path Program;
  /// The words after the program. Empty: "-D <node directory>/DOOR32.SYS",
  /// which is how most BBS packages name the drop file.
  std::vector<std::string> Args;
  /// Added to a small environment (PATH, HOME, TERM=dumb), or replacing its
  /// entries.
  std::map<std::string, std::string> Env;
  /// Who calls.
  TestCaller Caller;
  /// Written into the node directory before the start: DOOR32.SYS (comm type
  /// 2, the caller's socket on descriptor 3) unless set to false.
  bool WriteDoor32 = true;
  /// Files copied into the node directory (the door's configuration, its
  /// screens), under their own names.
  std::vector<std::filesystem::path> CopyIn;
  /// Files written into the node directory: name, then the bytes.
  std::map<std::string, std::string> Files;
  /// The caller's line: a socketpair, or a TCP connection on the loopback
  /// when set (the door then sees a real socket's options and resets).
  bool TcpLine = false;
  /// The door's clock, under libfaketime, starting at this time (local
  /// time). Unset: the real time, and AdvanceClock may still move it later
  /// as long as FakeClock is true.
  std::optional<std::chrono::system_clock::time_point> ClockStart;
  /// The door's clock under libfaketime from the real time on, so that
  /// AdvanceClock can move it.
  bool FakeClock = false;
};

/// Keys a caller presses, sent as an ANSI BBS terminal sends them.
enum class Key { Enter, Escape, Backspace, Tab, Up, Down, Left, Right, Home, End };

/// The bytes a key sends: Enter is CR, Backspace Ctrl-H, Up ESC [ A, ...
std::string KeyBytes(Key key);

/// Whether libfaketime can be preloaded into a door (found when the kit was
/// built, or named by DOORKIT_FAKETIME_LIBRARY).
bool FakeClockAvailable();

/// One call of one caller to the door under test: the door's process,
/// its node directory and the caller's end of the line.
class DoorUnderTest {
 public:
  /// Makes a private node directory and writes the set-up's files into it;
  /// the door is not started yet.
  explicit DoorUnderTest(DoorSetup setup);
  /// Ends a door still running (SIGKILL) and removes the node directory.
  ~DoorUnderTest();
  DoorUnderTest(const DoorUnderTest&) = delete;
  DoorUnderTest& operator=(const DoorUnderTest&) = delete;

  /// The node directory, an absolute path; files may be added before Start.
  const std::filesystem::path& NodeDir() const;
  /// Writes a file into the node directory, whole.
  void WriteNodeFile(const std::string& name, const std::string& bytes) const;

  /// Starts the door with the caller's line on descriptor 3.
  void Start();

  /// The caller types text (bytes as they are) or presses a key.
  void Type(std::string_view text);
  /// The caller presses a key (the bytes KeyBytes gives).
  void Press(Key key);

  /// Reads what the door sends until some row of the caller's screen holds
  /// the text (UTF-8), or the timeout ends, or the door has closed the line.
  /// True when the text was seen.
  bool WaitForText(std::string_view text, std::chrono::milliseconds timeout = std::chrono::seconds(10));
  /// Reads what the door sends for the given time (for a screen that is to
  /// show nothing new).
  void Settle(std::chrono::milliseconds time = std::chrono::milliseconds(200));

  /// The caller's screen after what has been read so far: row 1-25 as
  /// UTF-8 without trailing blanks, all 25 rows, and the rows joined by
  /// newlines (for a failure's message).
  std::string ScreenRow(int row) const;
  /// All 25 rows of the caller's screen, as ScreenRow gives them.
  std::vector<std::string> Screen() const;
  /// The 25 rows joined by newlines, for a failure's message.
  std::string ScreenText() const;
  /// Everything the caller received, as the door sent it (code page 437 and
  /// terminal sequences).
  const std::string& Received() const;

  /// The caller hangs up: their end of the line is closed.
  void DropCarrier();

  /// Moves the door's clock on (FakeClock or ClockStart must have been set;
  /// std::logic_error otherwise). The door reads the new time when it next
  /// looks at the clock: at the latest when it next wakes, which a key the
  /// test types makes happen at once.
  void AdvanceClock(std::chrono::seconds by);

  /// Waits for the door to end and gives its exit code; after the timeout
  /// the door is killed and the result is -1.
  int WaitForExit(std::chrono::milliseconds timeout = std::chrono::seconds(20));
  /// The exit code WaitForExit gave; std::nullopt before.
  std::optional<int> ExitCode() const;
  /// What the door wrote on standard error (a headless door's final local
  /// screen), once it has ended.
  const std::string& Stderr() const;

  /// A file in the node directory ("" when there is none), and its lines
  /// without their line ends (CR LF or LF).
  std::string ReadNodeFile(const std::string& name) const;
  /// The lines of a file in the node directory, without their line ends.
  std::vector<std::string> NodeFileLines(const std::string& name) const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace doorkit::testing
