// One call of a scripted caller to a door started as a process, with the
// caller's screen kept up to date from what the door sends.
#include <doorkit/testing.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "testing/caller_screen.h"
#include "testing/door32_sys.h"
#include "testing/door_process.h"
#include "testing/fake_clock.h"
#include "testing/private_dir.h"
#include "testing/text_lines.h"

namespace doorkit::testing {

namespace fs = std::filesystem;

// The order of the members matters. Node is built from Dir, and destruction runs backwards, so
// Process kills a door still running before the directories of Clock and Dir are removed.
struct DoorUnderTest::State {
  DoorSetup Setup;
  PrivateDir Dir{"door"};
  fs::path Node = Dir.Path();
  std::unique_ptr<FakeClock> Clock;
  std::unique_ptr<DoorProcess> Process;
  CallerScreen Screen;
  size_t Fed = 0;  // how much of what was received the screen has had
  std::optional<int> Exit;
  std::string Stderr;
  // Received returns a reference, so before Start it needs an empty string that lives as long as
  // the state.
  const std::string Nothing;

  // Hands the screen what has arrived since it was last fed.
  void Feed() {
    if (!Process) return;
    const std::string& received = Process->Received();
    // What was received only grows, so Fed serves as an offset: with 500 bytes received and Fed at
    // 480, the last 20 go to the screen and Fed becomes 500.
    if (received.size() > Fed) {
      Screen.Feed(received.substr(Fed));
      Fed = received.size();
    }
  }
  // The text has to lie within one row; words that wrap onto the next row are not found, nor are
  // blanks at the end of a row, which Row drops.
  bool Shows(std::string_view text) const {
    for (int row = 1; row <= CallerScreen::Rows; ++row)
      if (Screen.Row(row).find(text) != std::string::npos) return true;
    return false;
  }
  DoorProcess& Started() const {
    if (!Process) throw std::logic_error("the door has not been started");
    return *Process;
  }
};

namespace {
void WriteBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << bytes;
  if (!out) throw std::runtime_error("cannot write " + file.string());
}
}  // namespace

DoorUnderTest::DoorUnderTest(DoorSetup setup) : state_(std::make_unique<State>()) {
  State& s = *state_;
  s.Setup = std::move(setup);
  const TestCaller& caller = s.Setup.Caller;
  if (s.Setup.WriteDoor32) {
    Door32Fields fields;
    fields.RealName = caller.Name;
    fields.Alias = caller.Handle;
    fields.Node = caller.Node;
    fields.TimeLeft = caller.MinutesLeft;
    fields.Emulation = caller.Ansi ? 1 : 0;
    fields.Security = caller.Security;
    WriteBytes(s.Node / "DOOR32.SYS", Door32Text(fields));
  }
  // Copied files come after the drop file and Setup.Files last, so a later one replaces an earlier
  // one of the same name, DOOR32.SYS included.
  for (const fs::path& file : s.Setup.CopyIn)
    fs::copy_file(file, s.Node / file.filename(), fs::copy_options::overwrite_existing);
  for (const auto& [name, bytes] : s.Setup.Files) WriteBytes(s.Node / name, bytes);
  if (s.Setup.ClockStart) {
    // A start one hour ahead of now becomes an offset of about 3600 seconds. The door's clock then
    // runs on from there, and ClockStart takes precedence over FakeClock.
    const auto offset = *s.Setup.ClockStart - std::chrono::system_clock::now();
    s.Clock = std::make_unique<FakeClock>(std::chrono::duration_cast<std::chrono::seconds>(offset));
  } else if (s.Setup.FakeClock) {
    s.Clock = std::make_unique<FakeClock>(std::chrono::seconds(0));
  }
}

// Defaulted here, where State is a complete type, as deleting it requires.
DoorUnderTest::~DoorUnderTest() = default;

const fs::path& DoorUnderTest::NodeDir() const { return state_->Node; }

void DoorUnderTest::WriteNodeFile(const std::string& name, const std::string& bytes) const {
  WriteBytes(state_->Node / name, bytes);
}

void DoorUnderTest::Start() {
  State& s = *state_;
  if (s.Process) throw std::logic_error("the door has been started already");
  if (s.Setup.Program.empty()) throw std::logic_error("DoorSetup.Program names no program");
  // A symlink's relative target is resolved from the link's own directory, so the path is made
  // absolute first.
  const fs::path program = fs::absolute(s.Setup.Program);
  if (!fs::exists(program)) throw std::runtime_error("no door program at " + program.string());
  const fs::path link = s.Node / program.filename();
  // The door is started through a link in its node directory. This throws if a file of the
  // program's name has already been put there.
  fs::create_symlink(program, link);
  s.Process = std::make_unique<DoorProcess>(s.Node.string(), link.string());
  DoorProcess& door = *s.Process;
  door.Args = s.Setup.Args;
  // Arguments from the setup replace the default pair altogether, so they must name the drop file
  // themselves if the door needs it.
  if (door.Args.empty()) door.Args = {"-D", (s.Node / "DOOR32.SYS").string()};
  door.Env = s.Setup.Env;
  // Comes after Env is copied, because AddTo keeps an LD_PRELOAD it finds there.
  if (s.Clock) s.Clock->AddTo(door.Env);
  // The drop file names the line, as a DOOR32.SYS host's does.
  door.FossilCom1 = false;
  // Has to equal Door32Fields::Socket, whose default of 3 the constructor wrote into DOOR32.SYS.
  door.LineFd = 3;
  door.TcpLine = s.Setup.TcpLine;
  door.Start();
}

void DoorUnderTest::Type(std::string_view text) { state_->Started().Send(std::string(text)); }

void DoorUnderTest::Press(Key key) { Type(KeyBytes(key)); }

// Judges the screen as it stands after each round of reading, not the history: text drawn and
// erased within one round is missed.
bool DoorUnderTest::WaitForText(std::string_view text, std::chrono::milliseconds timeout) {
  State& s = *state_;
  s.Feed();
  if (s.Shows(text)) return true;
  s.Started().WaitUntil(
      [&] {
        s.Feed();
        return s.Shows(text);
      },
      timeout);
  s.Feed();
  return s.Shows(text);
}

void DoorUnderTest::Settle(std::chrono::milliseconds time) {
  // The condition never holds, so this reads for the whole time, or until the door has closed both
  // the line and standard error.
  state_->Started().WaitUntil([] { return false; }, time);
  state_->Feed();
}

std::string DoorUnderTest::ScreenRow(int row) const {
  if (row < 1 || row > CallerScreen::Rows) throw std::out_of_range("screen row " + std::to_string(row));
  return state_->Screen.Row(row);
}

std::vector<std::string> DoorUnderTest::Screen() const {
  std::vector<std::string> rows;
  for (int row = 1; row <= CallerScreen::Rows; ++row) rows.push_back(state_->Screen.Row(row));
  return rows;
}

std::string DoorUnderTest::ScreenText() const {
  std::string text;
  for (const std::string& row : Screen()) text += row + "\n";
  return text;
}

const std::string& DoorUnderTest::Received() const {
  return state_->Process ? state_->Process->Received() : state_->Nothing;
}

void DoorUnderTest::DropCarrier() { state_->Started().HangUp(); }

void DoorUnderTest::AdvanceClock(std::chrono::seconds by) {
  if (!state_->Clock) throw std::logic_error("the door runs on the real clock: set DoorSetup.FakeClock");
  state_->Clock->Advance(by);
}

int DoorUnderTest::WaitForExit(std::chrono::milliseconds timeout) {
  State& s = *state_;
  // The process can be reaped only once, so later calls return the kept code, which is -1 for a
  // door killed at the timeout.
  if (s.Exit) return *s.Exit;
  const DoorRun run = s.Started().Wait(timeout);
  s.Exit = run.ExitCode;
  s.Stderr = run.Stderr;
  // Wait reads the line but does not touch the screen, so the door's last output is handed over
  // here.
  s.Feed();
  return *s.Exit;
}

std::optional<int> DoorUnderTest::ExitCode() const { return state_->Exit; }

const std::string& DoorUnderTest::Stderr() const { return state_->Stderr; }

std::string DoorUnderTest::ReadNodeFile(const std::string& name) const {
  std::ifstream in(state_->Node / name, std::ios::binary);
  std::stringstream bytes;
  // A missing file yields an empty string, just like an empty one.
  bytes << in.rdbuf();
  return bytes.str();
}

std::vector<std::string> DoorUnderTest::NodeFileLines(const std::string& name) const {
  return TextLines(ReadNodeFile(name));
}

}  // namespace doorkit::testing
