// The door's own path, which gives the directory of its quiz files: the
// path it was started by (a sysop's symlink per node stays the link), and
// the file the kernel knows when a launcher gave only a bare name with no
// PATH to find it by (inetd).
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/dos/process.h"
#include "support/kit_fixture.h"

namespace fs = std::filesystem;

namespace {

class ProgramPath : public KitTest {};

TEST_F(ProgramPath, IsThePathItWasStartedByElseTheFileTheKernelKnows) {
  const std::string self = fs::read_symlink("/proc/self/exe").string();
  fs::create_symlink(self, Dir() / "door-link");
  const char* oldPath = std::getenv("PATH");
  const std::string kept = oldPath ? oldPath : "";
  setenv("PATH", Dir().c_str(), 1);
  EXPECT_EQ(ProgramPathFrom("door-link"), (Dir() / "door-link").string()) << "found along PATH, the link kept";
  EXPECT_EQ(ProgramPathFrom("./door-link"), (Dir() / "door-link").string());
  unsetenv("PATH");
  EXPECT_EQ(ProgramPathFrom("quizdoor"), self) << "a bare name and no PATH";
  EXPECT_EQ(ProgramPathFrom("/no/such/door"), self);
  if (oldPath) setenv("PATH", kept.c_str(), 1);
}

}  // namespace
