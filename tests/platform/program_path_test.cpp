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


// The directory the door's own files are in, for the places a program is
// started from: a door directory, a link in one, an installation's bin
// with or without its share directory, a bin that is not an installation's.
struct OwnDirectoryCase {
  const char* Started;    // the path started by, below the scratch directory
  const char* Expected;   // the directory the door takes, below it
};

class OwnDirectory : public KitTest, public ::testing::WithParamInterface<OwnDirectoryCase> {};

TEST_P(OwnDirectory, IsTheStartedDirectoryUnlessThatIsAnInstallationsBin) {
  const fs::path root = fs::canonical(Dir());
  for (const char* dir : {"prefix/bin", "prefix/share/quizdoor", "bare/bin", "srv/quiz", "prefix/libexec"})
    fs::create_directories(root / dir);
  fs::create_directories(root / "prefix/share/otherdoor");
  fs::create_symlink(root / "prefix/bin/quizdoor", root / "srv/quiz/quizdoor");
  const std::string expected = (root / GetParam().Expected).string() + "/";
  EXPECT_EQ(OwnDirectoryOf((root / GetParam().Started).string()), expected) << GetParam().Started;
}

INSTANTIATE_TEST_SUITE_P(
    Places, OwnDirectory,
    ::testing::Values(OwnDirectoryCase{"srv/quiz/quizdoor", "srv/quiz"},
                      OwnDirectoryCase{"prefix/bin/quizdoor", "prefix/share/quizdoor"},
                      OwnDirectoryCase{"prefix/bin/otherdoor", "prefix/share/otherdoor"},
                      OwnDirectoryCase{"prefix/bin/walldoor", "prefix/bin"},
                      OwnDirectoryCase{"bare/bin/quizdoor", "bare/bin"},
                      OwnDirectoryCase{"prefix/libexec/quizdoor", "prefix/libexec"}));

}  // namespace
