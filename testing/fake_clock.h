#pragma once
// The door's clock under libfaketime: the library preloaded into the door,
// and a timestamp file that it reads again at every clock call
// (FAKETIME_NO_CACHE), holding the offset from the real time in seconds.
// Moving the clock rewrites the file.
#include <chrono>
#include <map>
#include <string>

#include "testing/private_dir.h"

namespace doorkit::testing {

// Where libfaketime is: DOORKIT_FAKETIME_LIBRARY, else where the kit's
// build found it; "" when neither names an existing file.
std::string FakeTimeLibrary();

class FakeClock {
 public:
  // offset: the door's time minus the real time.
  explicit FakeClock(std::chrono::seconds offset);
  // The variables that put a door on this clock, added to env (an
  // LD_PRELOAD already there is kept behind the clock's library).
  void AddTo(std::map<std::string, std::string>& env) const;
  void Advance(std::chrono::seconds by);

 private:
  void Write() const;
  PrivateDir dir_;
  std::chrono::seconds offset_;
};

}  // namespace doorkit::testing
