// A file the door rewrites is replaced whole: a symlink planted under its
// name is replaced itself and its target left alone, the old file's bits
// stay, and a failure leaves the old file as it was.
#include "platform/dos/file_replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "platform/dos/dos_files.h"
#include "platform/base/run_error.h"
#include "support/kit_fixture.h"

namespace fs = std::filesystem;

namespace {

class FileReplace : public KitTest {};

TEST_F(FileReplace, TheNewTextReplacesTheOldWithItsBits) {
  WriteFile("EXITINFO.BBS", "old text that is longer");
  ASSERT_EQ(chmod((Dir() / "EXITINFO.BBS").c_str(), 0640), 0);
  const FileOutcome outcome = ReplaceFileWhole("exitinfo.bbs", "new");
  EXPECT_FALSE(outcome.Failed());
  EXPECT_EQ(outcome.LinuxPath, "EXITINFO.BBS") << "found whatever its case";
  EXPECT_EQ(ReadFile("EXITINFO.BBS"), "new");
  EXPECT_EQ(fs::status(Dir() / "EXITINFO.BBS").permissions(), fs::perms(0640));
  for (const auto& entry : fs::directory_iterator(Dir()))
    EXPECT_EQ(entry.path().filename(), "EXITINFO.BBS") << "no copy is left beside it";
}

TEST_F(FileReplace, APlantedSymlinkIsReplacedAndItsTargetNeverWritten) {
  WriteFile("precious", "the sysop's own file");
  fs::create_symlink(Dir() / "precious", Dir() / "DOOR.SYS");
  EXPECT_FALSE(ReplaceFileWhole("DOOR.SYS", "the door's lines").Failed());
  EXPECT_EQ(ReadFile("precious"), "the sysop's own file");
  EXPECT_FALSE(fs::is_symlink(Dir() / "DOOR.SYS"));
  EXPECT_EQ(ReadFile("DOOR.SYS"), "the door's lines");
}

TEST_F(FileReplace, AFileThatCannotBeMadeLeavesTheOldOneAndSaysWhy) {
  fs::create_directory(Dir() / "gone");
  WriteFile("gone/EXITINFO.BBS", "old");
  fs::create_directory(Dir() / "gone" / "EXITINFO.BBS.blocker");
  // The name of the new file is taken by a directory the door cannot
  // remove: the create fails, and the old file stays whole.
  const std::string fresh = "gone/EXITINFO.BBS." + std::to_string(getpid()) + ".new";
  fs::create_directory(Dir() / fresh);
  const FileOutcome outcome = ReplaceFileWhole("gone/EXITINFO.BBS", "new");
  EXPECT_TRUE(outcome.Failed());
  EXPECT_NE(outcome.Cause, 0);
  EXPECT_EQ(ReadFile("gone/EXITINFO.BBS"), "old");
}

// A node whose files alone are writable (its directory is not) gets its
// record written where it lies, as before; a symlink there never is.
TEST_F(FileReplace, ADirectoryTheDoorCannotCreateInGetsTheFileWrittenInPlace) {
  if (geteuid() == 0) GTEST_SKIP() << "running with rights that ignore permissions";
  fs::create_directory(Dir() / "node");
  WriteFile("node/EXITINFO.BBS", "old text");
  WriteFile("precious", "kept");
  fs::create_symlink(Dir() / "precious", Dir() / "node" / "DOOR.SYS");
  ASSERT_EQ(chmod((Dir() / "node").c_str(), 0555), 0);
  DosFile held, link;
  ASSERT_EQ(held.Open("node/EXITINFO.BBS", FileMode::ReadWrite | FileMode::DenyAll), 0);
  EXPECT_FALSE(ReplaceFileWhole("node/EXITINFO.BBS", "new", held.Descriptor()).Failed());
  ASSERT_EQ(link.Open("node/DOOR.SYS", FileMode::ReadWrite | FileMode::DenyAll), 0);
  const FileOutcome throughLink = ReplaceFileWhole("node/DOOR.SYS", "lines", link.Descriptor());
  chmod((Dir() / "node").c_str(), 0755);
  EXPECT_EQ(ReadFile("node/EXITINFO.BBS"), "new");
  EXPECT_EQ(throughLink.DosError, DosError::AccessDenied);
  EXPECT_EQ(ReadFile("precious"), "kept");
}

// The activity file lies where the BBS and every node write: a symlink
// under its name is neither written through nor removed.
TEST_F(FileReplace, AFileOfTheDoorsOwnIsNeverCreatedThroughASymlink) {
  WriteFile("precious", "kept");
  fs::create_symlink(Dir() / "precious", Dir() / "UserDoes.1");
  DosFile file;
  EXPECT_EQ(file.CreateOwn("USERDOES.1"), DosError::AccessDenied);
  EXPECT_EQ(ReadFile("precious"), "kept");
  EXPECT_TRUE(DosIsLink("userdoes.1"));
  EXPECT_FALSE(DosIsLink("precious"));
  EXPECT_EQ(file.CreateOwn("UserDoes.2"), 0);
  file.Close();
  EXPECT_TRUE(fs::is_regular_file(Dir() / "UserDoes.2"));
}

}  // namespace
