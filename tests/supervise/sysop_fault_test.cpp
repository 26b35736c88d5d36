// Faults while a sysop command runs: the caller hangs up, or SIGHUP or
// SIGTERM comes, inside the security and paging prompts (which read the
// sysop's keys only), the DOS shell, a macro program, a time change and a
// lock-out. The sysop's keys come from the local console alone, so these
// run in the test process on the fake line, from a session the door's own
// start-up opened on real host files. Every run must end the door and hand
// the session back whole.
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <regex>

#include "input/keys.h"
#include "platform/pc/keyboard.h"
#include "session/host_config.h"
#include "session/session.h"
#include "support/door_signals.h"
#include "support/remote_node.h"
#include "util/bytes.h"

namespace {

enum class Fault { HangUp, HangUpSignal, Terminate };

// The fake line, dropping its carrier once a program has left the file
// "drop" in the node: a program's way to hang the caller up.
class DroppingLine final : public FossilDriver {
 public:
  DroppingLine(FakeLine& line, std::filesystem::path drop) : line_(line), drop_(std::move(drop)) {}
  uint16_t Init(uint16_t port) override { return line_.Init(port); }
  void Deinit(uint16_t port) override { line_.Deinit(port); }
  uint16_t Status(uint16_t port) override {
    if (std::filesystem::exists(drop_)) line_.Carrier = false;
    return line_.Status(port);
  }
  void Transmit(uint16_t port, uint8_t c) override { line_.Transmit(port, c); }
  uint8_t Receive(uint16_t port) override { return line_.Receive(port); }
  void SetDtr(uint16_t port, bool raise) override { line_.SetDtr(port, raise); }
  void PurgeOutput(uint16_t port) override { line_.PurgeOutput(port); }
  void SetBreak(uint16_t port, bool on) override { line_.SetBreak(port, on); }

 private:
  FakeLine& line_;
  std::filesystem::path drop_;
};

// The sysop's keyboard: on its first empty poll the fault comes; the keys
// the sysop then types follow. Many more polls mean a wait that spins.
struct Sysop {
  static inline Fault Kind = Fault::HangUp;
  static inline FakeLine* Line = nullptr;
  static inline std::string KeysAfter;
  static inline int Polls = 0;
  static void Poll() {
    if (++Polls == 1) {
      if (Kind == Fault::HangUp) Line->Carrier = false;
      if (Kind == Fault::HangUpSignal) raise(SIGHUP);
      if (Kind == Fault::Terminate) raise(SIGTERM);
      for (char c : KeysAfter) BiosPushKey(static_cast<uint8_t>(c));
    }
    if (Polls == 10000) BiosPushKey(27);  // lets a spinning wait go
  }
};

struct Case {
  const char* Name;
  uint8_t Scan;                 // the sysop's key
  bool FaultInsidePrompt;       // the fault comes while the command asks
  const char* KeysAfterHangUp;  // what the sysop types then
};

const Case Cases[] = {
    {"SecurityPrompt", 31, true, "50\r"},
    {"PagingPrompt", 24, true, "N"},
    {"Shell", 36, false, ""},
    {"Macro", 104, false, ""},
    {"TimeUp", 72, false, ""},
    {"LockOut", 38, false, ""},
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.Name; }
void PrintTo(Fault f, std::ostream* os) { *os << static_cast<int>(f); }

class SysopFault : public RemoteNodeTest, public ::testing::WithParamInterface<std::tuple<Case, Fault>> {
 protected:
  void SetUp() override {
    RemoteNodeTest::SetUp();
    dropping_ = std::make_unique<DroppingLine>(line, Dir() / "drop");
    InstallFossilDriver(dropping_.get());
    Sysop::Line = &line;
    Sysop::Polls = 0;
    Sysop::KeysAfter.clear();
  }
  void TearDown() override {
    SetKeyboardPoller(nullptr);
    RemoteNodeTest::TearDown();
  }

  // A program that brings the fault itself, as the one the shell or a
  // macro runs while the caller hangs up or a signal comes.
  std::string FaultingProgram(Fault kind) {
    const std::string body = kind == Fault::HangUp         ? "touch drop\n"
                             : kind == Fault::HangUpSignal ? "kill -HUP $PPID\n"
                                                           : "kill -TERM $PPID\n";
    WriteFile("fault.sh", "#!/bin/sh\n" + body);
    const std::string path = (Dir() / "fault.sh").string();
    chmod(path.c_str(), 0755);
    return path;
  }

  DoorSignals signals_;
  std::unique_ptr<DroppingLine> dropping_;
};

TEST_P(SysopFault, EndsTheDoorAndHandsTheSessionBack) {
  const auto& [c, kind] = GetParam();
  const std::string program = FaultingProgram(kind);
  setenv("COMSPEC", program.c_str(), 1);
  OpenSession();
  SetString(HostImage(), Cfg::Macros, 60, program + " *N");
  // Wherever the door stands when the end comes, it ends in its start
  // directory.
  std::filesystem::create_directory(Dir() / "elsewhere");
  std::filesystem::current_path(Dir() / "elsewhere");

  if (c.FaultInsidePrompt) {
    Sysop::Kind = kind;
    if (kind == Fault::HangUp) Sysop::KeysAfter = c.KeysAfterHangUp;
    SetKeyboardPoller(Sysop::Poll);
  } else if (c.Scan == 72 || c.Scan == 38) {
    if (kind == Fault::HangUp) line.Carrier = false;
    if (kind == Fault::HangUpSignal) raise(SIGHUP);
    if (kind == Fault::Terminate) raise(SIGTERM);
  }
  BiosPushKey(0, c.Scan);
  const int code = RunToEnd([] {
    for (;;) GetKey();
  });
  unsetenv("COMSPEC");

  EXPECT_EQ(code, 0);
  EXPECT_EQ(std::filesystem::current_path(), Dir());
  EXPECT_LT(Sysop::Polls, 100) << "the sysop's prompt spun instead of ending";
  const std::string after = ExitInfoAfter();
  ASSERT_EQ(after.size(), ExitInfoBefore().size());
  const ConstImage xi(reinterpret_cast<const uint8_t*>(after.data()), after.size());
  EXPECT_TRUE(std::regex_match(GetString(xi, Xi::TimeStamp, 5), std::regex(R"(\d\d:\d\d)"))) << "not written back";
  const int fell = TimeLeftBefore - GetWord(xi, Xi::TimeLeft);
  const int rose = GetInteger(xi, Xi::Elapsed) - MinutesUsedBefore;
  EXPECT_EQ(fell, rose) << "time left and minutes used disagree";
  EXPECT_FALSE(ActivityFileThere());
  const std::string log = Log();
  EXPECT_EQ(log.find("inactivity"), std::string::npos) << log;
  if (kind == Fault::HangUp && c.Scan != 38) { EXPECT_NE(log.find("Carrier lost."), std::string::npos) << log; }
  if (kind != Fault::HangUp) { EXPECT_EQ(log.find("Carrier lost."), std::string::npos) << log; }
  // A sysop who finished the prompt after the hang-up still had it done.
  if (kind == Fault::HangUp && c.Scan == 31) { EXPECT_EQ(GetWord(xi, Xi::Security), 50); }
  if (kind != Fault::HangUp && c.Scan == 31) { EXPECT_EQ(GetWord(xi, Xi::Security), 100); }
}

std::string Name(const ::testing::TestParamInfo<std::tuple<Case, Fault>>& info) {
  const Fault kind = std::get<1>(info.param);
  return std::string(std::get<0>(info.param).Name) +
         (kind == Fault::HangUp ? "_HangUp" : kind == Fault::HangUpSignal ? "_Sighup" : "_Sigterm");
}

INSTANTIATE_TEST_SUITE_P(Commands, SysopFault,
                         ::testing::Combine(::testing::ValuesIn(Cases),
                                            ::testing::Values(Fault::HangUp, Fault::HangUpSignal, Fault::Terminate)),
                         Name);

}  // namespace
