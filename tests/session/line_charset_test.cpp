// Which code page the caller's line speaks: the command line over the
// environment, and the session's terminal deciding what may be translated.
#include "spine/line_charset.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "serial/fossil.h"
#include "session/host_config.h"
#include "session/session.h"
#include "support/fake_terminal.h"
#include "support/kit_fixture.h"
#include "texts/log.h"

namespace {

// The command line's choice is used when there is one. Otherwise the environment's word counts, in
// either case of letters, and an unset, empty or unknown word means Off.
TEST(LineUtf8Choice, TheCommandLineWinsAndAWrongWordIsNotGiven) {
  struct Case {
    std::optional<Utf8Choice> CommandLine;
    const char* Environment;
    Utf8Choice Choice;
  };
  const Case cases[] = {
      {std::nullopt, nullptr, Utf8Choice::Off},
      {std::nullopt, "on", Utf8Choice::On},
      {std::nullopt, "AUTO", Utf8Choice::Auto},
      {std::nullopt, "yes", Utf8Choice::Off},
      {std::nullopt, "", Utf8Choice::Off},
      {Utf8Choice::Off, "on", Utf8Choice::Off},
      {Utf8Choice::Auto, "off", Utf8Choice::Auto},
  };
  for (const Case& c : cases)
    EXPECT_EQ(LineUtf8Choice(c.CommandLine, c.Environment), c.Choice) << (c.Environment ? c.Environment : "unset");
}

// Gives each test a log of its own and takes DOOR_UTF8 out of the environment afterwards, as a
// value left there would decide the choice in later tests.
class LineCharset : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    SetLogPath("door.log");
  }
  void TearDown() override {
    unsetenv("DOOR_UTF8");
    KitTest::TearDown();
  }
};

TEST_F(LineCharset, OnlyARemoteSessionThatIsNotAvatarIsTranslated) {
  using Kind = FakeTerminal::Kind;
  // One session and what must come of it: the inputs are the two settings, the terminal modes and
  // how the caller's terminal behaves, and the results are the line's translation flag, the bytes
  // sent and a fragment of the log line.
  struct Case {
    const char* Name;
    std::optional<Utf8Choice> CommandLine;
    const char* Environment;
    bool Ansi, Avatar;
    Kind Terminal;
    bool Utf8;
    std::string Sent;  // the question, when it is asked
    std::string Logged;
  };
  // The ANSI request for the cursor position, which a terminal answers with a report of its own.
  const std::string asked = "\x1b[6n";
  // On takes the sysop's word: nothing is asked, and even a code page 437 terminal gets UTF-8.
  // Auto asks only an ANSI session and falls back to code page 437 when no answer comes. AVATAR
  // rules out translation under either setting, and the log gives the reason.
  const Case cases[] = {
      {"off by default", std::nullopt, nullptr, true, false, Kind::Utf8, false, "", ""},
      {"on", Utf8Choice::On, nullptr, true, false, Kind::Cp437, true, "", ""},
      {"on, plain", std::nullopt, "on", false, false, Kind::Cp437, true, "", ""},
      {"on, AVATAR", Utf8Choice::On, nullptr, true, true, Kind::Utf8, false, "", "(AVATAR session)"},
      {"auto, UTF-8", Utf8Choice::Auto, "off", true, false, Kind::Utf8, true, asked, "UTF-8 (probed)"},
      {"auto, code page 437", std::nullopt, "auto", true, false, Kind::Cp437, false, asked, "code page 437 (probed)"},
      {"auto, silent", Utf8Choice::Auto, nullptr, true, false, Kind::Silent, false, asked, "code page 437 (no answer)"},
      {"auto, plain", Utf8Choice::Auto, nullptr, false, false, Kind::Utf8, false, "", "(not ANSI, not asked)"},
      {"auto, AVATAR", Utf8Choice::Auto, nullptr, true, true, Kind::Utf8, false, "", "(AVATAR session)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    StartRemoteSession(c.Ansi, c.Avatar);
    SetLogPath("door.log");
    // The log is emptied in each round, so that a line from an earlier case cannot satisfy this
    // one.
    WriteFile("door.log", "");
    line.Utf8 = false;
    // Throws away what starting the session sent, so the question is looked for at the very start
    // of the output.
    line.TakeSent();
    CommandLine.Utf8 = c.CommandLine;
    if (c.Environment) setenv("DOOR_UTF8", c.Environment, 1);
    else unsetenv("DOOR_UTF8");
    // Must be in place before the choice is made, because the answer is awaited inside
    // ChooseLineCharset.
    FakeTerminal terminal(line, c.Terminal);
    ChooseLineCharset();
    EXPECT_EQ(line.Utf8, c.Utf8);
    EXPECT_EQ(line.TakeSent().substr(0, c.Sent.size()), c.Sent);
    const std::string log = ReadFile("door.log");
    // A case that expects no text must leave the log empty. The others need the common opening
    // here and their own fragment below.
    if (c.Logged.empty()) EXPECT_EQ(log, "");
    else EXPECT_NE(log.find("Caller's terminal: "), std::string::npos) << log;
    EXPECT_NE(log.find(c.Logged), std::string::npos) << log;
  }
}

TEST_F(LineCharset, ALocalSessionIsNeverAskedNorTranslated) {
  StartLocalSession();
  // Auto with a UTF-8 terminal is the pairing that gets a remote ANSI session asked and
  // translated, so only the missing line can hold it back.
  CommandLine.Utf8 = Utf8Choice::Auto;
  FakeTerminal terminal(line, FakeTerminal::Kind::Utf8);
  ChooseLineCharset();
  EXPECT_FALSE(line.Utf8);
  EXPECT_EQ(line.Sent, "");
}

// Synchronet and ENiGMA pass a UTF-8 caller's keys on as typed whatever the
// door sends; a Remote Access node's line stays byte for byte, and a local
// session has no line.
TEST_F(LineCharset, KeysAreReadAsUtf8OnEveryRemoteDropFileSession) {
  // The two flags are independent. Keys follows the kind of host and needs a remote session,
  // whatever the command line says; Utf8 follows the command line. With a drop file and Off, keys
  // are therefore read as UTF-8 while output stays untranslated.
  const struct {
    const char* Name;
    uint8_t Host;
    bool Local;
    std::optional<Utf8Choice> CommandLine;
    bool Keys, Utf8;
  } cases[] = {
      {"drop file", HostDropFile, false, std::nullopt, true, false},
      {"drop file, -UTF8 off", HostDropFile, false, Utf8Choice::Off, true, false},
      {"drop file, -UTF8 on", HostDropFile, false, Utf8Choice::On, true, true},
      {"Remote Access", HostRemoteAccess, false, std::nullopt, false, false},
      {"Remote Access, -UTF8 on", HostRemoteAccess, false, Utf8Choice::On, false, true},
      {"drop file, local", HostDropFile, true, std::nullopt, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    if (c.Local) StartLocalSession();
    else StartRemoteSession();
    // Set after the session is started and before the choice, which reads the kind of host from
    // here.
    Session.HostState = c.Host;
    // Both flags start cleared, so a true value can only come from this round's call.
    line.Utf8 = line.Utf8Keys = false;
    CommandLine.Utf8 = c.CommandLine;
    ChooseLineCharset();
    EXPECT_EQ(line.Utf8Keys, c.Keys);
    EXPECT_EQ(line.Utf8, c.Utf8);
  }
}

}  // namespace
