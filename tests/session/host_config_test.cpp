/*
 * Runs DetectHost against CONFIG.RA and MODEM.RA files planted in the work directory or in the one
 * the RA variable names. Detection reads the config first, checks its version, takes the system
 * directory from it, and then looks for the modem file and settles where EXITINFO.BBS lies. The
 * results land in the shared Session and Host objects, so tests that loop over cases reset the kit
 * in each round. Fatal outcomes are caught as halt codes and checked with the text on the local
 * screen.
 */
#include <filesystem>
#include <fstream>

#include "platform/dos/dos_files.h"
#include "platform/pc/screen.h"
#include "session/exit_codes.h"
#include "session/host_files.h"
#include "platform/base/reset_registry.h"
#include "session/host_detect.h"
#include "support/kit_fixture.h"

namespace {

class HostDetection : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    // A variable left in the environment of the test run would lead detection to another config.
    unsetenv("RA");
    OpenSession({.open = false, .workDir = AddBackslashOf(Dir())});
  }
  // Ends the path with a slash, since file names are joined straight onto the work directory.
  static std::string AddBackslashOf(const std::filesystem::path& p) { return p.string() + "/"; }
  std::filesystem::path MakeDir(const std::string& name) {
    std::filesystem::create_directories(Dir() / name);
    return Dir() / name;
  }
  void WriteAt(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
};

TEST_F(HostDetection, NoConfigAnywhereIsNoBbs) {
  // Leaves the cursor at the start of the second row, so the message must appear under the
  // existing text and not over it.
  for (char c : std::string("x\r\n")) CrtWrite(static_cast<uint8_t>(c));  // the message goes below it
  EXPECT_EQ(HaltCode(DetectHost), DoorExit::NoHost);
  EXPECT_EQ(ScreenRowText(1), "x");
  EXPECT_EQ(ScreenRowText(2), " \xFE No BBS system detected, halting !");
  EXPECT_EQ(Session.HostState, 2);
}

TEST_F(HostDetection, VersionBelow512IsIncompatible) {
  const auto ra = MakeDir("ra");
  // 511 is one below 512 (0x200), the lowest version accepted.
  WriteAt(ra / "CONFIG.RA", ConfigRa(511));
  ScopedEnv env("RA", ra.string());
  EXPECT_EQ(HaltCode(DetectHost), DoorExit::HostFilesUnusable);
  EXPECT_EQ(ScreenRowText(1), " \xFE Incompatible Remote Access version");
  // The config counts as read even when its version is refused, but the halt comes before MODEM.RA
  // is looked for.
  EXPECT_TRUE(Host.HostConfigRead);
  EXPECT_FALSE(Host.ModemConfigRead);
}

TEST_F(HostDetection, Version512IsAccepted) {
  WriteFile("CONFIG.RA", ConfigRa(512));
  WriteFile("MODEM.RA", BuildHostFile("modem", FieldLine("send_break", 1)));
  DetectHost();
  EXPECT_EQ(Session.HostState, 0);
  EXPECT_TRUE(Host.ModemConfigRead);
  // The send_break field lies at byte 10 of the modem record.
  EXPECT_EQ(Host.ModemConfig[10], 1);
}

TEST_F(HostDetection, FileNamesAreFoundWhateverTheirCase) {
  for (const char* name : {"CONFIG.RA", "Config.Ra", "config.ra"}) {
    ResetKit();
    OpenSession({.open = false, .workDir = AddBackslashOf(Dir())});
    // The file of the previous round has to go: where case matters in file names, several
    // spellings could lie side by side and the test would not show which was found.
    for (const auto& e : std::filesystem::directory_iterator(Dir())) std::filesystem::remove(e.path());
    WriteFile(name, ConfigRa(0x200));
    WriteFile("modem.ra", NoFill(ModemConfigSize));
    DetectHost();
    EXPECT_TRUE(Host.HostConfigRead) << name;
    EXPECT_TRUE(Host.ModemConfigRead) << name;
  }
}

TEST_F(HostDetection, TheCurrentDirectoryWinsOverTheRaDirectory) {
  const auto ra = MakeDir("ra");
  // This version would halt the door, so coming through with HostState 0 proves that the other
  // file was taken.
  WriteAt(ra / "CONFIG.RA", ConfigRa(511));
  WriteFile("CONFIG.RA", ConfigRa(0x200, true, "C:\\HERE"));
  ScopedEnv env("RA", ra.string());
  DetectHost();
  EXPECT_EQ(Session.HostState, 0);
  // The directory gets a closing backslash when the config gives none.
  EXPECT_EQ(Session.SystemDir, "C:\\HERE\\");
}

TEST_F(HostDetection, MissingModemFileIsReportedAndTheDoorGoesOn) {
  WriteFile("CONFIG.RA", ConfigRa(0x200));
  DetectHost();
  EXPECT_EQ(Session.HostState, 0);
  EXPECT_EQ(ScreenRowText(1), "\xFE Error opening MODEM.RA");
  EXPECT_FALSE(Host.ModemConfigRead);
}

TEST_F(HostDetection, ShortConfigIsAcceptedWithAZeroTail) {
  // The bytes are the little-endian word 0x0200, version 512. The explicit length is needed
  // because the first byte is a NUL, which would otherwise end the string at once.
  WriteFile("CONFIG.RA", std::string("\x00\x02", 2));
  WriteFile("MODEM.RA", "");
  DetectHost();
  EXPECT_EQ(Session.HostState, 0);
  EXPECT_EQ(Session.SystemDir, "");
  EXPECT_EQ(Host.HostConfig[Cfg::MultiLine], 0);
}

TEST_F(HostDetection, AnUnreadableConfigIsNoBbs) {
  std::filesystem::create_directory(Dir() / "CONFIG.RA");  // found, but no file to read
  // The code differs from that of a config found nowhere, which is NoHost, although the second
  // message is the same.
  EXPECT_EQ(HaltCode(DetectHost), DoorExit::HostFilesUnusable);
  EXPECT_EQ(ScreenRowText(1), "\xFE Error opening CONFIG.RA!");
  EXPECT_EQ(ScreenRowText(2), " \xFE No BBS system detected, halting !");
}

TEST_F(HostDetection, TheRealWorldConfigIsRefusedAsTooOld) {
  const std::filesystem::path dir = DOOR_SOURCE_DIR "/../shared/fixtures/real-world";
  if (!std::filesystem::exists(dir / "CONFIG.RA")) GTEST_SKIP() << "no real-world fixtures";
  ScopedEnv env("RA", dir.string());
  EXPECT_EQ(HaltCode(DetectHost), DoorExit::HostFilesUnusable);
  EXPECT_EQ(ScreenRowText(1), " \xFE Incompatible Remote Access version");
  // The log path is taken from the config before the version is refused, so it is set even after
  // this halt.
  EXPECT_EQ(LogPath(), "E:\\BBS\\PROBOARD.LOG");
}

struct ExitInfoPlace {
  bool MultiNode;
  const char* Expected;
};

TEST_F(HostDetection, ExitInfoIsInTheSystemDirectoryUnlessMultiNode) {
  // Single-node takes the file from the system directory, C:\RA plus a backslash and the name.
  // Multi-node keeps the path the session was opened with.
  const ExitInfoPlace cases[] = {{false, "C:\\RA\\EXITINFO.BBS"}, {true, "/start/EXITINFO.BBS"}};
  for (const auto& c : cases) {
    ResetKit();
    OpenSession({.open = false, .workDir = AddBackslashOf(Dir()), .exitInfoPath = "/start/EXITINFO.BBS"});
    WriteFile("CONFIG.RA", ConfigRa(0x200, c.MultiNode, "C:\\RA"));
    WriteFile("MODEM.RA", "");
    DetectHost();
    EXPECT_EQ(Session.ExitInfoPath, c.Expected) << c.MultiNode;
  }
}

TEST_F(HostDetection, ModemFileIsLookedForInTheSystemDirectoryConfigNames) {
  const auto ra = MakeDir("ra");
  const auto sys = MakeDir("sys");
  WriteAt(ra / "CONFIG.RA", ConfigRa(0x200, true, sys.string()));
  WriteAt(ra / "MODEM.RA", BuildHostFile("modem", FieldLine("send_break", 1)));
  // The values 1 and 2 tell the two files apart. The one beside CONFIG.RA must lose to the one in
  // the system directory.
  WriteAt(sys / "MODEM.RA", BuildHostFile("modem", FieldLine("send_break", 2)));
  ScopedEnv env("RA", ra.string());
  DetectHost();
  EXPECT_TRUE(Host.HostConfigRead);  // found through the RA variable
  EXPECT_EQ(Session.SystemDir, sys.string() + "\\");
  EXPECT_EQ(Host.ModemConfig[10], 2);
}

TEST_F(HostDetection, ColoursAndSemaphoreDirectory) {
  Host.HostConfig[Cfg::StatusFg] = 14;
  Host.HostConfig[Cfg::StatusBg] = 1;
  Host.HostConfig[Cfg::HighlightFg] = 15;
  Host.HostConfig[Cfg::HighlightBg] = 4;
  // The background goes in the high four bits and the foreground in the low four: 1 * 16 + 14 is
  // 0x1E, and 4 * 16 + 15 is 0x4F.
  EXPECT_EQ(StatusColours(), 0x1E);
  EXPECT_EQ(HighlightColours(), 0x4F);
  Session.SystemDir = "C:\\RA\\";
  // With no semaphore path in the config, the system directory stands in for it.
  EXPECT_EQ(SemaphoreDir(), "C:\\RA\\");
  SetString(HostImage(), Cfg::SemaphorePath, 60, "C:\\SEM");
  EXPECT_EQ(SemaphoreDir(), "C:\\SEM\\");
}

TEST(FindHostFile, CurrentDirectoryThenTheVariable) {
  // mkdtemp writes the finished name over the X characters, so this must be a writable array and
  // not a pointer to a literal.
  char tmpl[] = "/tmp/doorkit-find-XXXXXX";
  const std::filesystem::path dir = mkdtemp(tmpl);
  std::ofstream(dir / "HOST.X") << "x";
  unsetenv("FIND_TEST");
  EXPECT_FALSE(FindHostFile("host.x", "FIND_TEST"));
  {
    // The guard's block ends before the current directory is changed. The variable is then unset
    // again, and the last lookup can succeed only through the current directory.
    ScopedEnv env("FIND_TEST", dir.string());
    EXPECT_TRUE(FindHostFile("host.x", "FIND_TEST"));
  }
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  EXPECT_TRUE(FindHostFile("Host.X", "FIND_TEST"));
  // The current directory belongs to the whole process, so it is put back before the temporary one
  // is deleted and later tests run.
  std::filesystem::current_path(previous);
  std::filesystem::remove_all(dir);
}

}  // namespace
