#pragma once
// What every fuzz target shares. The kit runs with a fake clock and a fake
// line in a scratch directory that is emptied before each input, so no
// input reaches a real descriptor, a real program or a file outside it.
// An end the kit asks for (Halt, RunError) is an end, not a crash. The
// invariants abort, so the fuzzer keeps the input that broke one.
#include <unistd.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "input/keys.h"
#include "platform/time/clock.h"
#include "platform/line/fake_line.h"
#include "platform/pc/keyboard.h"
#include "platform/base/run_error.h"
#include "platform/pc/screen.h"
#include "serial/fossil.h"
#include "session/session.h"
#include "support/kit_session.h"
#include "support/test_session.h"
#include "term/control_codes.h"
#include "term/local_emulation.h"
#include "term/terminal.h"
#include "util/bytes.h"

namespace fuzz {

inline FakeClock& Clock() {
  static FakeClock clock;
  return clock;
}

inline FakeLine& Line() {
  static FakeLine line;
  return line;
}

// The scratch directory, made once and left as the current directory.
inline const std::filesystem::path& Scratch() {
  static const std::filesystem::path dir = [] {
    const char* base = std::getenv("TMPDIR");
    std::string made = std::string(base && *base ? base : "/tmp") + "/doorfuzz-XXXXXX";
    char* tmpl = made.data();
    if (!mkdtemp(tmpl)) std::abort();
    std::filesystem::current_path(tmpl);
    // Nothing an input holds may name a program to run, and a drive letter
    // in a path it holds is this directory.
    unsetenv("COMSPEC");
    unsetenv("RA");
    for (char drive = 'A'; drive <= 'Z'; ++drive) setenv((std::string("DOS_DRIVE_") + drive).c_str(), tmpl, 1);
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(Scratch(), ec);
    });
    return std::filesystem::path(tmpl);
  }();
  return dir;
}

[[noreturn]] inline void Broken(const char* what) {
  std::fprintf(stderr, "invariant broken: %s\n", what);
  std::abort();
}
inline void Check(bool ok, const char* what) {
  if (!ok) Broken(what);
}

// A path the door is about to use names a place in the scratch directory:
// relative, or under it (in any case, as the door finds names), and not
// climbing out of it. The harness makes sure of this before it lets the
// door write.
inline void CheckInScratch(const std::string& path) {
  const std::string dir = Scratch().string();
  bool under = path.size() >= dir.size();
  for (size_t i = 0; under && i < dir.size(); ++i)
    under = std::tolower(static_cast<unsigned char>(path[i])) == std::tolower(static_cast<unsigned char>(dir[i]));
  const bool relative = path.empty() || (path[0] != '/' && path[0] != '\\' && (path.size() < 2 || path[1] != ':'));
  Check((relative || under) && path.find("..") == std::string::npos, "a path outside the scratch directory");
}

// Every record back to its start, the fakes in place, the directory empty.
inline void Reset() {
  const std::filesystem::path& dir = Scratch();
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) std::filesystem::remove_all(entry.path(), ec);
  std::filesystem::current_path(dir, ec);
  OpenKitSession(&Clock(), &Line());
  Line() = FakeLine{};
  Clock().Set(1996, 3, 5, 14, 2, 7);
}

inline void WriteFile(const std::string& name, const std::string& bytes) {
  std::ofstream(Scratch() / name, std::ios::binary) << bytes;
}

inline std::string ReadFile(const std::string& name) {
  std::ifstream in(Scratch() / name, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Runs one piece of the kit to its end or to the end it asks for.
template <class F>
void Guarded(F f) {
  try {
    f();
  } catch (const HaltRequest&) {
  } catch (const RunErrorRequest&) {
  }
}

// A live remote session on the fake line, as the start-up leaves it.
inline void StartRemote(bool ansi, bool avatar, uint8_t statusPage) {
  OpenTestSession({.clock = &Clock(), .driver = &Line(), .ansi = ansi, .avatar = avatar, .statusPage = statusPage});
}

// The window and the cursor on the 80 x 25 screen, the cursor in the window.
inline void CheckScreen() {
  Check(Crt.WinLeft >= 1 && Crt.WinRight <= ScreenCols && Crt.WinLeft <= Crt.WinRight, "window columns");
  Check(Crt.WinTop >= 1 && Crt.WinBottom <= ScreenRows && Crt.WinTop <= Crt.WinBottom, "window rows");
  Check(Crt.CurX >= Crt.WinLeft && Crt.CurX <= Crt.WinRight, "cursor column");
  Check(Crt.CurY >= Crt.WinTop && Crt.CurY <= Crt.WinBottom, "cursor row");
}

// Every buffer of the output chain and the key input within its limit.
inline void CheckBuffers() {
  Check(Emulation.AvatarBuffer.size() <= 255, "AVATAR buffer");
  Check(Codes.Backquote.size() <= 10, "backquote buffer");
  Check(Codes.FileName.size() <= 81, "display-file name buffer");
  Check(Codes.Command.size() <= 81, "command buffer");
  Check(Codes.Colour.size() <= 3, "colour buffer");
  Check(Codes.TextNumber.size() <= 4, "text-number buffer");
  Check(Keys.LocalBuffer.size() <= 255, "local key buffer");
  Check(Keys.RemoteBuffer.size() <= 255, "remote key buffer");
}

// Reads an input piece by piece; past its end everything is 0 or empty.
class Input {
 public:
  Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  uint16_t Word() {
    const uint16_t lo = Byte();
    return static_cast<uint16_t>(lo | (Byte() << 8));
  }
  std::string Take(size_t n) {
    n = std::min(n, size_ - at_);
    std::string s(reinterpret_cast<const char*>(data_ + at_), n);
    at_ += n;
    return s;
  }
  std::string Rest() { return Take(size_ - at_); }
  bool Empty() const { return at_ >= size_; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

}  // namespace fuzz
