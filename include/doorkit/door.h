#pragma once
/// @file
/// Starting and ending a door.
///
/// Every end, whether the body returns, calls Halt or RunError, loses the
/// carrier or runs out of time, writes EXITINFO.BBS (or DOOR.SYS) back
/// before the program exits; a door never does that itself.
#include <cstdint>
#include <functional>
#include <string>

namespace doorkit {

/// Who the running door is: its name and version for the sysop's "about"
/// status page, and the text the BBS shows for the node while it runs.
struct DoorInfo {
  std::string Name;      ///< "QuizDoor"; empty: the kit's own name
  std::string Version;   ///< "1.0"
  std::string Summary;   ///< one phrase after the name, may be empty
  std::string Activity;  ///< the node's activity text; empty: the kit's own
};

/// Runs body inside an opened door session: the command line, the host's
/// files, the caller's line, the sysop's console and the status rows, then
/// on every end the write-back. main returns what it returns: 0 on an
/// orderly end, the exit code Halt was given, or the DOS run-time error.
/// It does not throw.
///
///   int main(int argc, char** argv) {
///     return doorkit::RunDoor(argc, argv, {"Hello", "1.0"}, [] { doorkit::WriteLn("Hello!"); });
///   }
int RunDoor(int argc, char** argv, const DoorInfo& info, const std::function<void()>& body);

/// Why the kit ended the call.
enum class EndReason : uint8_t {
  Halt,         ///< the door (or the kit, for a host it cannot use) called Halt
  CarrierLost,  ///< the caller hung up
  TimeUp,       ///< no minutes were left
  Inactivity,   ///< the caller typed nothing for too long
  Sysop,        ///< the sysop's key: back to the BBS, hang up, lock out
  Terminated,   ///< SIGTERM or SIGHUP
  RunError,     ///< a run-time error (RunError, a file the kit could not read)
};

/// The one exception the kit ends a call with. It unwinds the door's body
/// back to RunDoor, which runs the exit procedure; a door must let it pass.
/// It deliberately derives from no standard exception, so that a door's
/// `catch (const std::exception&)` does not stop it; a door's `catch (...)`
/// does, and must rethrow it:
///
///   try {
///     Something();
///   } catch (const doorkit::CallEnded&) {
///     throw;
///   } catch (...) {
///     WriteLn("That did not work.");
///   }
///
/// A door that swallows it all the same runs on with the call over: the
/// next key it waits for ends it again, and the kit does not log the lost
/// carrier (or the idle caller) a second time.
class CallEnded {
 public:
  /// The end the kit throws: why, and the program's exit code for it.
  CallEnded(EndReason reason, int exitCode) noexcept : reason_(reason), exitCode_(exitCode) {}
  /// Why the call ended.
  EndReason Reason() const noexcept { return reason_; }
  /// The program's exit code for this end (the run-time error's number for
  /// EndReason::RunError).
  int ExitCode() const noexcept { return exitCode_; }
  /// "carrier lost", "time used up", ...: for a door's own log line.
  const char* What() const noexcept;

 private:
  EndReason reason_;
  int exitCode_;
};

/// Ends the call now, through the exit procedure: throws CallEnded
/// (EndReason::Halt) with code as the program's exit code (0: orderly).
[[noreturn]] void Halt(int code = 0);

/// DOS error numbers: what the file calls return and what RunError takes.
namespace DosError {
constexpr int FileNotFound = 2;  ///< no such file
constexpr int PathNotFound = 3;  ///< no such directory
constexpr int AccessDenied = 5;  ///< another program holds the file
constexpr int ReadPastEnd = 100;   ///< read past the end of the file
constexpr int DiskWrite = 101;     ///< what was written did not reach the disk
constexpr int FileNotOpen = 103;   ///< the file is not open
constexpr int RangeOrScreen = 255; ///< a value out of range
}  // namespace DosError

/// Ends the call as a DOS run-time error: the log says "Runtime error <code>
/// at SSSS:OOOO", the location standing for the calling file and line, and
/// the program exits with code. Throws CallEnded (EndReason::RunError).
[[noreturn]] void RunError(int code, const char* file = __builtin_FILE(), int line = __builtin_LINE());

/// Lines a door adds to the kit's --help for options it handles itself in
/// main before RunDoor, each "  --option   meaning\n". Call before RunDoor.
void SetDoorUsage(const std::string& lines);

/// For a door's tests: reset is run with the kit's own resets, which put
/// every record back to its start-up value between two tests in one
/// process. A door's global state registers beside its definition:
///
///   QuizState Quiz;
///   const bool QuizResets = doorkit::RegisterReset([] { Quiz = {}; });
///
/// Always true. A door that is only ever run as a program needs none.
bool RegisterReset(void (*reset)());

}  // namespace doorkit
