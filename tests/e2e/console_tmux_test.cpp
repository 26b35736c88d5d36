// The door on a real terminal: build/quizdoor runs in a tmux pane of 80 x 25
// and the pane is read back as the sysop would see it, glyphs and colours.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/pc/cp437.h"
#include "session/exit_info_fields.h"
#include "session/host_config.h"
#include "support/door_process.h"
#include "support/host_lines.h"
#include "support/pane_capture.h"
#include "support/run_command.h"
#include "support/tmux_pane.h"
#include "util/bytes.h"


namespace {

using namespace std::chrono_literals;

bool TmuxAvailable() { return RunCommand({"tmux", "-V"}).Status == 0; }

// A private tmux server with one pane of 80 x 25 and no status line; the
// pane stays when its program ends so that its last state can be read.
// The door in a pane of its own, and what the tests wait for there.
class DoorPane : public TmuxPane {
 public:
  explicit DoorPane(const std::filesystem::path& dir) : TmuxPane(dir, "doorcons"), dir_(dir) {}

  // Runs the door in the pane: sh runs it, then shows whether the terminal
  // is back in its normal mode and a mark that the door has ended. The door
  // is started through a link in the node directory, so that its program
  // directory is that one and holds nothing but what the test put there.
  bool StartDoor(const std::vector<std::string>& env) {
    std::error_code ec;
    std::filesystem::create_symlink(BuildDir() + "/quizdoor", dir_ / "quizdoor", ec);
    std::vector<std::string> args = {"-c", dir_.string(), "env", "-u", "RA", "-u", "DOOR_CONSOLE",
                                     "-u", "FOSSIL_COM1", "TERM=tmux-256color"};
    args.insert(args.end(), env.begin(), env.end());
    args.insert(args.end(), {"sh", "-c",
                             "\"$0\"; stty -a | grep -o -- '-*icanon'; echo DONE-MARK; sleep 5",
                             "./quizdoor"});
    return NewSession(args);
  }

  std::vector<PaneRow> Cells() { return ParseEscapedCapture(Tmux({"capture-pane", "-p", "-e", "-N"}).Output); }

  bool WaitForRow(int row, const std::string& prefix) {
    return WaitFor([&](const auto& rows) { return rows[row].rfind(prefix, 0) == 0; });
  }
  bool WaitForDone() {
    return WaitFor([](const auto& rows) {
      for (const auto& r : rows)
        if (r == "DONE-MARK") return true;
      return false;
    });
  }

 private:
  std::filesystem::path dir_;
};

std::string Utf8(const std::string& cp437) { return Cp437TextToUtf8(cp437); }

// The parts of the door a check runs through that are still stand-ins.
std::string StandIns(const std::vector<std::string>& placeholders) {
  std::string missing;
  for (const auto& p : placeholders)
    if (std::filesystem::exists(SourceDir() + "/src/" + p)) missing += " " + p;
  return missing;
}
#define SKIP_WHILE_STAND_INS(placeholders)                                          \
  do {                                                                              \
    const std::string standIns = StandIns(placeholders);                            \
    if (!standIns.empty()) GTEST_SKIP() << "needs the real" << standIns;            \
  } while (0)

std::vector<std::string> AllPlaceholders() {
  std::vector<std::string> found;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(SourceDir() + "/src")) {
    const std::string name = entry.path().filename().string();
    if (name.size() > 16 && name.ends_with("_placeholder.cpp"))
      found.push_back(std::filesystem::relative(entry.path(), SourceDir() + "/src").string());
  }
  return found;
}

class ConsoleTmux : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    char tmpl[] = "/tmp/doorcons-XXXXXX";
    dir_ = mkdtemp(tmpl);
  }
  void TearDown() override {
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
  }
  void WriteFile(const std::string& name, const std::string& bytes) {
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
  }
  std::filesystem::path dir_;
};

// The door's own idea of its last screen (a headless run prints it) is
// what stays on the terminal, row for row, with the shell back below it.
TEST_F(ConsoleTmux, LastScreenStaysAndTheTerminalIsPutBack) {
  DoorPane pane(dir_);
  std::error_code ec;
  std::filesystem::create_symlink(BuildDir() + "/quizdoor", dir_ / "quizdoor", ec);
  DoorProcess door(dir_.string(), (dir_ / "quizdoor").string());
  door.WithLine = false;
  door.Start();
  const DoorRun headless = door.Wait();
  std::vector<std::string> screen;
  for (size_t start = 0; start < headless.Stderr.size();) {
    size_t nl = headless.Stderr.find('\n', start);
    if (nl == std::string::npos) nl = headless.Stderr.size();
    screen.push_back(headless.Stderr.substr(start, nl - start));
    start = nl + 1;
  }

  ASSERT_TRUE(pane.StartDoor({}));
  ASSERT_TRUE(pane.WaitForDone()) << pane.Shown();
  const std::vector<std::string> rows = pane.Rows(true);
  ASSERT_GE(rows.size(), screen.size() + 2);
  for (size_t i = 0; i < screen.size(); ++i) EXPECT_EQ(rows[i], screen[i]) << "row " << i + 1;
  EXPECT_EQ(rows[screen.size()], "icanon") << "the terminal is back in its normal mode";
  EXPECT_EQ(rows[screen.size() + 1], "DONE-MARK");
}

TEST_F(ConsoleTmux, NoHostMessageWhereTheLocalScreenHasIt) {
  SKIP_WHILE_STAND_INS(std::vector<std::string>{"session/session_placeholder.cpp"});
  DoorPane pane(dir_);
  ASSERT_TRUE(pane.StartDoor({}));
  ASSERT_TRUE(pane.WaitForDone()) << pane.Shown();
  const std::vector<std::string> rows = pane.Rows();
  // Nothing is cleared first: the message is the first line of the screen.
  EXPECT_EQ(rows[0], Utf8(" \xFE No BBS system detected, halting !"));
  EXPECT_EQ(rows[1], "icanon");
  EXPECT_EQ(rows[2], "DONE-MARK");
}

// A local session (baud 0) whose node has a message waiting: the message
// shows box drawing and shades and waits for Enter, which leaves time to
// look at the status rows, switch pages and use a sysop command.
class ConsoleTmuxLocal : public ConsoleTmux {
 protected:
  void SetUp() override {
    ConsoleTmux::SetUp();
    if (IsSkipped()) return;
    const std::string dir = dir_.string() + "/";
    WriteFile("CONFIG.RA",
              BuildHostFile("config", FieldLine("version", 512) + FieldLine("multi_node", 1) +
                                          TextLine("system_path", dir) + TextLine("semaphore_path", dir) +
                                          TextLine("log_path", dir + "door.log") + FieldLine("status_foreground", 15) +
                                          FieldLine("status_background", 1) + FieldLine("highlight_foreground", 14) +
                                          FieldLine("highlight_background", 1)));
    WriteFile("MODEM.RA", std::string(ModemConfigSize, '\0'));
    WriteFile("EXITINFO.BBS",
              BuildHostFile("exitinfo", FieldLine("baud_rate", 0) + TextLine("user_name", "Tess Sysop") +
                                            TextLine("location", "Testville") + TextLine("handle", "Tess") +
                                            FieldLine("security", 100) + FieldLine("time_left", 60) +
                                            FieldLine("screen_length", 24) + FieldLine("attributes", 0x08) +
                                            FieldLine("status_page", 1)));
    WriteFile("NODE1.RA", std::string(BoxTop) + "\r\n" + BoxMiddle + "\r\n" + BoxBottom + "\r\nPress Enter\x01\r\n");
  }

  static constexpr const char* BoxTop = "\xC9\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBB";
  static constexpr const char* BoxMiddle = "\xBA \xB0\xB1\xB2 \xFE ok \xBA";
  static constexpr const char* BoxBottom = "\xC8\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBC";

  // Starts the door and waits until the node message waits for Enter.
  void StartAtNodeMessage(DoorPane& pane) {
    ASSERT_TRUE(pane.StartDoor({"COMSPEC=/bin/sh"}));
    ASSERT_TRUE(pane.WaitFor([](const auto& rows) { return rows[3] == "Press Enter"; })) << pane.Shown();
  }
};

TEST_F(ConsoleTmuxLocal, ScreenStatusRowsAndFunctionKeys) {
  SKIP_WHILE_STAND_INS(AllPlaceholders());
  DoorPane pane(dir_);
  StartAtNodeMessage(pane);
  std::vector<std::string> rows = pane.Rows();
  EXPECT_EQ(rows[0], Utf8(BoxTop));
  EXPECT_EQ(rows[1], Utf8(BoxMiddle));
  EXPECT_EQ(rows[2], Utf8(BoxBottom));
  EXPECT_EQ(rows[0], "╔══════════╗");
  EXPECT_EQ(rows[1], "║ ░▒▓ ■ ok ║");
  EXPECT_EQ(rows[23].rfind("Tess Sysop of Testville at ", 0), 0u) << rows[23];
  EXPECT_EQ(rows[24].rfind("Security: 100", 0), 0u) << rows[24];

  // The status rows in the status colours: white on blue, all 80 columns.
  const std::vector<PaneRow> cells = pane.Cells();
  ASSERT_GE(cells.size(), 25u);
  ASSERT_GE(cells[23].size(), 80u);
  for (int col : {0, 40, 79}) {
    EXPECT_EQ(cells[23][col].Fg, 15) << "column " << col;
    EXPECT_EQ(cells[23][col].Bg, 4) << "column " << col;
  }

  pane.Keys({"F2"});
  EXPECT_TRUE(pane.WaitForRow(23, "Voice#: ")) << pane.Shown();
  pane.Keys({"F10"});
  EXPECT_TRUE(pane.WaitFor([](const auto& r) { return r[23].empty() && r[24].empty(); })) << pane.Shown();
  // Ctrl-C is a key like any other: the door carries on.
  pane.Keys({"C-c"});
  pane.Keys({"F9"});
  EXPECT_TRUE(pane.WaitForRow(23, "ALT: [C]hat [E]dit [J]Dos shell")) << pane.Shown();
  EXPECT_NE(pane.Rows()[24].find("↑-Inc Time ↓-Dec Time"), std::string::npos) << pane.Rows()[24];
  pane.Keys({"F1"});
  EXPECT_TRUE(pane.WaitForRow(23, "Tess Sysop of Testville")) << pane.Shown();
  EXPECT_EQ(pane.Rows()[3], "Press Enter") << "the door still waits";

  pane.Keys({"Enter"});
  ASSERT_TRUE(pane.WaitForDone()) << pane.Shown();
  // The quiz has no configuration here: its message, in blinking light red,
  // is the last screen.
  const std::vector<PaneRow> last = pane.Cells();
  ASSERT_FALSE(last.empty());
  ASSERT_FALSE(last[0].empty()) << "the last screen stays";
  size_t first = 0;
  while (first < last[0].size() && last[0][first].Glyph == U' ') ++first;
  ASSERT_LT(first, last[0].size());
  EXPECT_TRUE(last[0][first].Blink);
  EXPECT_EQ(last[0][first].Fg, 9);
  rows = pane.Rows();
  EXPECT_NE(std::find(rows.begin(), rows.end(), "icanon"), rows.end()) << "the terminal is back in its normal mode";
}

TEST_F(ConsoleTmuxLocal, SysopTypesANewSecurityLevel) {
  SKIP_WHILE_STAND_INS(AllPlaceholders());
  DoorPane pane(dir_);
  StartAtNodeMessage(pane);
  pane.Keys({"M-s"});
  ASSERT_TRUE(pane.WaitForRow(23, "Enter new security: 100_")) << pane.Shown();
  pane.Type("25");
  EXPECT_TRUE(pane.WaitForRow(23, "Enter new security: 25_")) << pane.Shown();
  pane.Keys({"BSpace"});
  EXPECT_TRUE(pane.WaitForRow(23, "Enter new security: 2_")) << pane.Shown();
  pane.Type("5");
  pane.Keys({"Enter"});
  EXPECT_TRUE(pane.WaitForRow(24, "Security: 25 ")) << pane.Shown();
  EXPECT_EQ(pane.Rows()[3], "Press Enter");
  pane.Keys({"Enter"});
  EXPECT_TRUE(pane.WaitForDone()) << pane.Shown();
}

TEST_F(ConsoleTmuxLocal, ShellGetsTheTerminalAndTheScreenComesBack) {
  SKIP_WHILE_STAND_INS(AllPlaceholders());
  DoorPane pane(dir_);
  StartAtNodeMessage(pane);
  pane.Keys({"M-j"});
  // The shell works in the terminal's normal mode: what is typed echoes.
  ASSERT_TRUE(pane.WaitFor([](const auto& rows) {
    for (const auto& r : rows)
      if (r.find('$') != std::string::npos || r.find('#') != std::string::npos) return true;
    return false;
  })) << pane.Shown();
  pane.Type("echo IN-SHELL");
  pane.Keys({"Enter"});
  EXPECT_TRUE(pane.WaitFor([](const auto& rows) { return std::find(rows.begin(), rows.end(), "IN-SHELL") != rows.end(); }))
      << pane.Shown();
  pane.Type("exit");
  pane.Keys({"Enter"});
  EXPECT_TRUE(pane.WaitFor([](const auto& rows) { return rows[0] == "╔══════════╗" && rows[3] == "Press Enter"; }))
      << pane.Shown();
  pane.Keys({"Enter"});
  EXPECT_TRUE(pane.WaitForDone()) << pane.Shown();
}

}  // namespace
