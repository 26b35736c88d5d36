// The public face as a door calls it: every call through namespace
// doorkit, on an opened session over a fake line.
#include <doorkit/doorkit.h>

#include <string>
#include <vector>

#include "platform/base/run_error.h"
#include "session/caller.h"
#include "session/command_line.h"
#include "session/session.h"
#include "support/remote_node.h"

namespace {

// Counts matches that do not overlap, as the search resumes behind each one: "aaaa" holds "aa"
// twice. The part must not be empty, or the search would never move on.
size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
  return n;
}

using PublicApi = RemoteNodeTest;

TEST_F(PublicApi, EveryIntegerTypeIsWrittenAsANumberAndCharAsACharacter) {
  OpenSession();
  // Takes away what opening the session sent, so the check below sees only this test's output.
  line.TakeSent();
  // In C++ uint8_t and int8_t are character types that a stream would print as characters. Here 65
  // and 66 have to come out as digits, while doorkit::Char(67) comes out as C.
  doorkit::WriteLn("Node ", uint8_t{1}, " ", int8_t{-2}, " ", static_cast<unsigned char>(65), " ",
                   static_cast<signed char>(66), " ", 70000L, doorkit::Char(67), 'D', std::string("E"));
  EXPECT_NE(line.TakeSent().find("Node 1 -2 65 66 70000CDE\r\n"), std::string::npos);
}

TEST_F(PublicApi, OneWriteIsOneTextOnTheLine) {
  OpenSession();
  line.TakeSent();
  doorkit::Write("a", 'b', doorkit::Char(99));
  EXPECT_EQ(line.TakeSent(), "abc");
}

TEST_F(PublicApi, HaltAndRunErrorEndTheCallWithCallEnded) {
  try {
    doorkit::Halt(3);
    FAIL() << "Halt returned";
  } catch (const doorkit::CallEnded& end) {
    EXPECT_EQ(end.Reason(), doorkit::EndReason::Halt);
    EXPECT_EQ(end.ExitCode(), 3);
  }
  try {
    doorkit::RunError(doorkit::DosError::AccessDenied);
    FAIL() << "RunError returned";
  } catch (const doorkit::CallEnded& end) {
    EXPECT_EQ(end.Reason(), doorkit::EndReason::RunError);
    // The exit code is the DOS error's own number, 5 for access denied.
    EXPECT_EQ(end.ExitCode(), 5);
  }
  // The kit's own frames still tell the two apart.
  EXPECT_THROW(doorkit::Halt(), HaltRequest);
  // The same calls were caught as doorkit::CallEnded above, so what they throw has to match both
  // that public type and the kit's internal one.
  EXPECT_THROW(doorkit::RunError(2), RunErrorRequest);
}

TEST_F(PublicApi, ADoorThatSwallowsTheLostCarrierIsEndedAgainAndTheLogSaysItOnce) {
  OpenSession();
  line.Carrier = false;
  std::vector<doorkit::EndReason> ends;
  RunToEnd([&ends] {
    for (int i = 0; i < 4; ++i) {
      try {
        doorkit::GetKey();
      } catch (const doorkit::CallEnded& end) {
        ends.push_back(end.Reason());
      } catch (...) {
      }
    }
  });
  // Four entries mean that every GetKey call threw CallEnded; a call that returned, or threw
  // something else into the catch-all, would leave the list short.
  ASSERT_EQ(ends.size(), 4u);
  for (doorkit::EndReason reason : ends) EXPECT_EQ(reason, doorkit::EndReason::CarrierLost);
  EXPECT_EQ(Count(Log(), "Carrier lost."), 1u) << Log();
}

TEST_F(PublicApi, TheCallerAndTheTime) {
  OpenSession();
  EXPECT_EQ(doorkit::CallerName(), CallerName());
  EXPECT_EQ(doorkit::NodeNumber(), Session.NodeNumber);
  EXPECT_EQ(doorkit::MinutesLeft(), TimeLeftBefore);
  doorkit::AdjustTime(5);
  // AdjustTime adds to the time left rather than setting it.
  EXPECT_EQ(doorkit::MinutesLeft(), TimeLeftBefore + 5);
  EXPECT_FALSE(doorkit::IsLocal());
  EXPECT_EQ(doorkit::ScreenColumns(), 80);
}

TEST_F(PublicApi, TheDoorHasAllTwentyFiveRowsWhileTheStatusRowsAreHidden) {
  OpenSession();
  // The 23 rows hold only while a status page is showing, so that is made sure of first; the page
  // takes 2 of the 25.
  ASSERT_NE(doorkit::StatusPage(), doorkit::NoStatusPage);
  EXPECT_EQ(doorkit::ScreenRows(), 23);
  doorkit::ShowStatusPage(doorkit::NoStatusPage);
  EXPECT_EQ(doorkit::ScreenRows(), 25);
}

TEST_F(PublicApi, TheDataDirectoryIsTheDoorsUnlessTheSysopNamesOne) {
  OpenSession();
  EXPECT_EQ(doorkit::DataDirectory(), doorkit::DoorDirectory());
  EXPECT_EQ(doorkit::DoorDirectory().string(), Session.ProgramDir);
  // Set after the session has been opened, so DataDirectory has to look at the option when called.
  // The path is given without a final slash and must come back with one.
  CommandLine.DataPath = "/srv/bbs/doors/wall";
  EXPECT_EQ(doorkit::DataDirectory().string(), "/srv/bbs/doors/wall/");
}

TEST(PublicCommandLine, DataNamesTheSharedDirectory) {
  const CommandLineResult parsed = ParseCommandLine({"-DATA", "/srv/wall", "-D", "/bbs/node1"});
  EXPECT_EQ(parsed.Error, "");
  EXPECT_EQ(parsed.Options.DataPath, "/srv/wall");
  EXPECT_EQ(parsed.Options.DropPath, "/bbs/node1");
  EXPECT_NE(CommandLineUsage("door").find("-DATA dir"), std::string::npos);
}

TEST(PublicText, Cp437AndUtf8BothWays) {
  // Byte 81 hex is the u with diaeresis in code page 437, and C3 BC is the same letter in UTF-8.
  // The escapes end where they should because n is not a hex digit.
  EXPECT_EQ(doorkit::Cp437ToUtf8("Z\x81nder"), "Z\xC3\xBCnder");
  EXPECT_EQ(doorkit::Utf8ToCp437("Z\xC3\xBCnder"), std::optional<std::string>("Z\x81nder"));
  EXPECT_EQ(doorkit::Utf8ToCp437("\xE2\x82\xAC"), std::nullopt);  // the euro sign has no byte
}

TEST(PublicText, Crc32IsTheReflectedOneWithoutTheComplement) {
  // CBF43926 is the well-known CRC-32 check value for these nine digits, with the final complement
  // included. Crc32 leaves that step out and returns 340BC6D9, so the test applies it.
  EXPECT_EQ(~doorkit::Crc32("123456789"), 0xCBF43926u);
  // TextCrc32 ignores the case of letters.
  EXPECT_EQ(doorkit::TextCrc32("paris"), doorkit::TextCrc32("PARIS"));
}

TEST(PublicFiles, ALineAppendedToASharedFileAndTheWholeFileRead) {
  const std::string path = ::testing::TempDir() + "doorkit_api_append.txt";
  // AppendLine adds to what is there, so a file left by an earlier run would spoil the exact
  // comparison below.
  std::remove(path.c_str());
  ASSERT_EQ(doorkit::AppendLine(path, "one"), 0);
  ASSERT_EQ(doorkit::AppendLine(path, "two"), 0);
  // AppendLine ends its lines with CR LF, which ReadWholeFile keeps and ReadLine strips.
  EXPECT_EQ(doorkit::ReadWholeFile(path), std::optional<std::string>("one\r\ntwo\r\n"));
  doorkit::TextFile file;
  ASSERT_EQ(file.OpenRead(path), 0);
  EXPECT_EQ(file.ReadLine(), std::optional<std::string>("one"));
  EXPECT_EQ(file.Close(), 0);
  std::string why;
  // Nothing creates this name, so the read has to fail and put a reason into why.
  EXPECT_EQ(doorkit::ReadWholeFile(path + ".none", &why), std::nullopt);
  EXPECT_NE(why, "");
  std::remove(path.c_str());
}

// A shared file's lines: none before anyone wrote, every line after, and
// nothing (not a part) while another node holds it past the wait.
TEST(PublicFiles, ASharedFilesLinesAreReadWholeOrNotAtAll) {
  using namespace std::chrono_literals;
  const std::string path = ::testing::TempDir() + "doorkit_api_shared_lines.txt";
  std::remove(path.c_str());
  // A file that does not exist counts as having no lines: the result holds an empty list and
  // differs from nullopt, which stands for a failed read.
  EXPECT_EQ(doorkit::ReadSharedLines(path, 0ms), std::optional<std::vector<std::string>>(std::vector<std::string>{}));
  ASSERT_EQ(doorkit::AppendLine(path, "one"), 0);
  ASSERT_EQ(doorkit::AppendLine(path, "two"), 0);
  EXPECT_EQ(doorkit::ReadSharedLines(path, 0ms), std::optional(std::vector<std::string>{"one", "two"}));
  doorkit::SharedFile holder;
  ASSERT_EQ(holder.Open(path, doorkit::FileMode::ReadWrite | doorkit::FileMode::DenyAll), 0);
  // The holder denies all sharing and the wait is 0 ms, so the read gives up at once with nullopt
  // and no partial list.
  EXPECT_EQ(doorkit::ReadSharedLines(path, 0ms), std::nullopt);
  EXPECT_EQ(holder.Close(), 0);
  std::remove(path.c_str());
}

}  // namespace
