// A node whose host file another process holds under a sharing mode that
// conflicts with the door's open (a lock taken the way the door's platform
// layer takes DOS sharing: deny-all as an OFD write lock, deny-write as an
// OFD read lock). The door gives its message for that file, or goes on
// without it where the file is optional; it never hangs and never damages
// the file.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <regex>

#include "e2e/nodes_system.h"
#include "support/quiz_node.h"

namespace {

// Another process holding a lock on the whole file until destroyed.
class LockHolder {
 public:
  LockHolder(const std::string& path, short type) {
    int ready[2], hold[2];
    if (pipe(ready) != 0 || pipe(hold) != 0) throw std::runtime_error("pipe");
    pid_ = fork();
    if (pid_ == 0) {
      close(ready[0]);
      close(hold[1]);
      const int fd = open(path.c_str(), type == F_WRLCK ? O_RDWR : O_RDONLY);
      struct flock lock{};
      lock.l_type = type;
      lock.l_whence = SEEK_SET;
      const char ok = fd >= 0 && fcntl(fd, F_OFD_SETLK, &lock) == 0 ? 'L' : 'E';
      if (write(ready[1], &ok, 1) != 1) _exit(1);
      char c;
      while (read(hold[0], &c, 1) > 0) {
      }
      _exit(0);
    }
    close(ready[1]);
    close(hold[0]);
    hold_ = hold[1];
    char c = 0;
    locked_ = read(ready[0], &c, 1) == 1 && c == 'L';
    close(ready[0]);
  }
  ~LockHolder() {
    close(hold_);
    waitpid(pid_, nullptr, 0);
  }
  bool Locked() const { return locked_; }

 private:
  pid_t pid_ = -1;
  int hold_ = -1;
  bool locked_ = false;
};

const std::string Block = "\xE2\x96\xA0";  // character 254 as the local screen shows it

struct Held {
  const char* Name;
  const char* File;  // in the system directory, or node01/ for the node's own
  short Lock;
  int ExitCode;
  std::string Shown;    // on the local screen at the end ("" for nothing to look for)
  std::vector<std::string> Logged;  // the log lines' messages in order, as patterns
  bool ExitInfoUntouched;
  bool QuizPlayed;
};
void PrintTo(const Held& h, std::ostream* os) { *os << h.Name; }

const Held Cases[] = {
    {"ExitInfoDenyAll", "node01/EXITINFO.BBS", F_WRLCK, 8, " " + Block + " Error opening EXITINFO.BBS! (READ)", {},
     true, false},
    // The record cannot be handed back: the exit code and the log say so,
    // once for the program the quiz screen runs and once at the end.
    {"ExitInfoDenyWrite", "node01/EXITINFO.BBS", F_RDLCK, 5, "Please check this out and run again.",
     {R"(EXITINFO\.BBS not written back: /.*/node01/EXITINFO\.BBS \(held by another program\))",
      R"(EXITINFO\.BBS not written back: /.*/node01/EXITINFO\.BBS \(held by another program\))"},
     true, false},
    {"ConfigDenyAll", "CONFIG.RA", F_WRLCK, 8, Block + " Error opening CONFIG.RA!", {}, true, false},
    // The start-up's messages about these two go to the local screen before
    // it is cleared for the call; the door goes on without the file.
    {"ModemDenyAll", "MODEM.RA", F_WRLCK, 0, "", {}, false, true},
    {"LanguageDenyAll", "ENGLISH.RAL", F_WRLCK, 0, "",
     {R"(WARNING: Unable to open any \.RAL file\. Some text may be suppressed!)"}, false, true},
    {"UserOnDenyAll", "USERON.BBS", F_WRLCK, 0, "", {}, false, true},
    {"ResultFileDenyAll", "RESULT.TXT", F_WRLCK, 5, "Quiz result not recorded: ",
     {R"(Quiz result not recorded: /.*/RESULT\.TXT \(held by another program\))", "Runtime error 5 at "}, false,
     true},
};

class HeldHostFile : public ::testing::TestWithParam<Held> {};

TEST_P(HeldHostFile, GetsTheDoorsAnswerForThatFileAndNoDamage) {
  const Held& held = GetParam();
  NodesSystem system(1);
  const std::string before = system.Read(held.File);
  const std::string exitInfoBefore = system.Read("node01/EXITINFO.BBS");
  DoorRun run;
  bool played = false;
  {
    LockHolder lock(system.SystemDir() + "/" + held.File, held.Lock);
    ASSERT_TRUE(lock.Locked());
    auto door = system.Door(1);
    door->Start();
    played = door->WaitFor(std::string(20, '.'), std::chrono::seconds(20));
    if (played) door->Send(RightWrongRight);
    run = door->Wait(std::chrono::seconds(30));
  }
  EXPECT_EQ(run.ExitCode, held.ExitCode) << run.Stderr;
  EXPECT_EQ(played, held.QuizPlayed) << run.Received;
  EXPECT_EQ(system.Read(held.File), before) << "the held file changed";
  if (!held.Shown.empty()) {
    EXPECT_NE(run.Stderr.find(held.Shown), std::string::npos) << run.Stderr;
  }
  const std::vector<std::string> log = SplitLines(system.Read("RA.LOG"));
  // One line a message, each in the host's format.
  ASSERT_EQ(log.size(), held.Logged.size()) << system.Read("RA.LOG");
  for (size_t i = 0; i < log.size(); ++i)
    EXPECT_TRUE(std::regex_search(log[i], std::regex(R"(^> \d\d-\w\w\w \d\d:\d\d:\d\d RA\d\d )" + held.Logged[i])))
        << log[i];
  const std::string exitInfoAfter = system.Read("node01/EXITINFO.BBS");
  if (held.ExitInfoUntouched) {
    EXPECT_EQ(exitInfoAfter, exitInfoBefore);
  } else {
    EXPECT_EQ(exitInfoAfter.size(), exitInfoBefore.size());
    EXPECT_NE(exitInfoAfter, exitInfoBefore) << "not written back";
  }
}

INSTANTIATE_TEST_SUITE_P(Nodes, HeldHostFile, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<Held>& info) { return std::string(info.param.Name); });

}  // namespace
