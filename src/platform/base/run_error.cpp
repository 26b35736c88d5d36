/*
 * Ends the program by exception: Halt and RunError throw, and RunNotingEnd catches at the
 * outermost frame and copies the exit code into ProgramEnd, with the location for a run-time
 * error. ProgramEnd keeps this after the unwinding, until a reset. A location is a hash of the
 * source file's name and the line number.
 */
#include "platform/base/run_error.h"
#include "platform/base/reset_registry.h"

#include <cstdio>
#include <string_view>

namespace doorkit::internal {

EndState ProgramEnd;
[[maybe_unused]] const bool ProgramEndResets = RegisterReset([] { ProgramEnd = {}; });

void Halt(int code, EndReason reason) { throw HaltRequest(code, reason); }

void PrepareEnds() {
  static bool prepared = false;
  if (prepared) return;
  prepared = true;
  try {
    throw HaltRequest(0);
  } catch (const HaltRequest&) {
  }
}

namespace {
// A stable 16-bit value per source file, so the same failing place always
// reports the same location.
uint16_t FileTag(std::string_view file) {
  // Only the name after the last slash is hashed, so the build directory does not change the tag.
  auto slash = file.find_last_of('/');
  if (slash != std::string_view::npos) file.remove_prefix(slash + 1);
  uint16_t h = 0x1D0F;
  for (unsigned char c : file) {
    h ^= static_cast<uint16_t>(c << 8);
    for (int i = 0; i < 8; ++i) h = (h & 0x8000) ? static_cast<uint16_t>((h << 1) ^ 0x1021) : static_cast<uint16_t>(h << 1);
  }
  return h;
}
}  // namespace

void RunError(int code, const char* file, int line) {
  // The line keeps its low 16 bits: 70000 becomes 4464, printed as 1170.
  throw RunErrorRequest(code, FileTag(file), static_cast<uint16_t>(line));
}

void NoteRunError(const RunErrorRequest& error) {
  ProgramEnd.ExitCode = error.Code;
  ProgramEnd.ErrorCode = error.Code;
  ProgramEnd.ErrorSegment = error.Segment;
  ProgramEnd.ErrorOffset = error.Offset;
  ProgramEnd.ErrorKnown = true;
}

bool RunNotingEnd(const std::function<void()>& body) {
  // The derived types are caught before CallEnded, which would otherwise take both and lose the
  // error's location.
  try {
    body();
    return true;
  } catch (const HaltRequest& halt) {
    ProgramEnd.ExitCode = halt.Code;
  } catch (const RunErrorRequest& error) {
    NoteRunError(error);
  } catch (const CallEnded& end) {
    // One a door threw of its own making.
    ProgramEnd.ExitCode = end.ExitCode();
  }
  return false;
}

std::string ErrorLocationText(uint16_t segment, uint16_t offset) {
  char text[16];
  std::snprintf(text, sizeof text, "%04X:%04X", segment, offset);
  return text;
}

}  // namespace doorkit::internal
