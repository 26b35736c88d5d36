/*
 * Shifts a door's clock through libfaketime's environment variables and an offset file in a
 * private directory. The constructor writes the file, AddTo points an environment at it, and
 * Advance rewrites it for a door already running. The FakeClock has to outlive the door, since the
 * directory goes with it.
 */
#include "testing/fake_clock.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace doorkit::testing {

std::string FakeTimeLibrary() {
  std::error_code ec;
  // A variable that is set but names no existing file gives "", with no fallback to the built-in
  // path.
  if (const char* named = getenv("DOORKIT_FAKETIME_LIBRARY"))
    return std::filesystem::exists(named, ec) ? named : "";
  const std::string built = DOORKIT_FAKETIME_LIBRARY_PATH;
  return !built.empty() && std::filesystem::exists(built, ec) ? built : "";
}

bool FakeClockAvailable() { return !FakeTimeLibrary().empty(); }

FakeClock::FakeClock(std::chrono::seconds offset) : dir_("dclk"), offset_(offset) {
  if (FakeTimeLibrary().empty()) throw std::runtime_error("libfaketime not found (package faketime)");
  Write();
}

void FakeClock::AddTo(std::map<std::string, std::string>& env) const {
  std::string preload = FakeTimeLibrary();
  if (env.count("LD_PRELOAD") && !env["LD_PRELOAD"].empty()) preload += ":" + env["LD_PRELOAD"];
  env["LD_PRELOAD"] = preload;
  env["FAKETIME_TIMESTAMP_FILE"] = dir_.Path() + "/clock";
  env["FAKETIME_NO_CACHE"] = "1";
  // The file, not the variable, is to be read.
  env.erase("FAKETIME");
}

void FakeClock::Advance(std::chrono::seconds by) {
  offset_ += by;
  Write();
}

void FakeClock::Write() const {
  // Written beside and renamed over the file, so the door never reads half
  // an offset.
  const std::string file = dir_.Path() + "/clock";
  {
    std::ofstream out(file + ".new", std::ios::trunc);
    const long long s = offset_.count();
    // Negative numbers bring their own sign: 90 is written as +90, -30 as -30.
    out << (s < 0 ? "" : "+") << s << "\n";
    if (!out) throw std::runtime_error("cannot write the fake clock's file");
  }
  std::filesystem::rename(file + ".new", file);
}

}  // namespace doorkit::testing
