#pragma once
// How the door ends. Halt and RunError throw (a doorkit::CallEnded); only
// the program's outermost frame (RunNotingEnd, for the entry point and for
// the exit procedure's own ends) catches them. Nothing in between may catch.
#include <cstdint>
#include <functional>
#include <string>

#include "doorkit/door.h"

namespace doorkit::internal {

// Both are the public CallEnded, so a door's `catch (const CallEnded&)`
// sees every end; the kit's own frames catch them by these types.
struct HaltRequest : CallEnded {
  explicit HaltRequest(int code, EndReason reason = EndReason::Halt) noexcept : CallEnded(reason, code), Code(code) {}
  int Code;
};

struct RunErrorRequest : CallEnded {
  RunErrorRequest(int code, uint16_t segment, uint16_t offset) noexcept
      : CallEnded(EndReason::RunError, code), Code(code), Segment(segment), Offset(offset) {}
  int Code;
  uint16_t Segment;  // a location that names the failing place, as DOS
  uint16_t Offset;   // would print it: four hex digits, colon, four more
};

// The error number and location of the run-time error the program is
// ending with; ErrorCode is 0 on an orderly end.
struct EndState {
  int ExitCode = 0;
  int ErrorCode = 0;
  uint16_t ErrorSegment = 0;
  uint16_t ErrorOffset = 0;
  bool ErrorKnown = false;
  // A door that swallowed the end of its call runs on until the next look
  // ends it again; the log tells the sysop of a lost carrier or an idle
  // caller once all the same. A carrier that comes back after it was lost
  // makes its next loss a new one.
  bool EndLogged = false;
  bool CarrierLossLogged = false;
};
extern EndState ProgramEnd;

// Ends the call with the reason a door reads from CallEnded.
[[noreturn]] void Halt(int code, EndReason reason = EndReason::Halt);
// The failing place is taken from the call site (GCC and clang both give
// these builtins, where clang 14 lacks std::source_location).
[[noreturn]] void RunError(int code, const char* file = __builtin_FILE(), int line = __builtin_LINE());

// Throws an end and catches it at once, the one catch besides the
// outermost frame's, crossing no frame and noting nothing. The first
// exception of a process pays for the unwinder's set-up and first pages;
// for most calls the first is the lost carrier's, as the door must end
// quickly. Once per process; the first idle wait calls it, when the first
// screen is already on its way.
void PrepareEnds();

// Notes a run-time error as the one the program is ending with.
void NoteRunError(const RunErrorRequest& error);

// Runs body; an end it asks for (Halt, a run-time error) is noted in
// ProgramEnd and goes no further. True when body simply returned.
bool RunNotingEnd(const std::function<void()>& body);

// "SSSS:OOOO" in upper-case hexadecimal.
std::string ErrorLocationText(uint16_t segment, uint16_t offset);

// DOS error numbers the runtime reports (doorkit/door.h).
namespace DosError = ::doorkit::DosError;

}  // namespace doorkit::internal
