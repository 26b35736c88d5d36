// The files a door writes at the end of a call, on a disk that fails under
// them: EXITINFO.BBS on a Remote Access node, DOOR.SYS on a drop-file
// session, the result file. Whatever goes wrong (an I/O error, a full disk,
// a short write, a read-only disk, a directory the door may not write to, a
// door killed in the middle), the file is afterwards the old one whole or
// the new one whole, and a failure is said in the log with the file's Linux
// path and its cause, on the local screen, and in the exit code.
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "fault/disk_fault.h"
#include "fault/written_file.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr uid_t Nobody = 65534;

struct FaultCase {
  const char* Name;
  DiskFault Fault;
  // The exit codes that say this failure; none: the fault is no failure,
  // and the door ends with 0 and the new file.
  std::vector<int> ExitCodes;
};

struct WriteBackCase {
  FileKind File;
  FaultCase Fault;
};
void PrintTo(const WriteBackCase& c, std::ostream* os) { *os << KindName(c.File) << "_" << c.Fault.Name; }

// What fails the replacement of a file the door rewrites: a write, the
// sync or the rename of its new copy, or the copy's creation.
const FaultCase RewriteFaults[] = {
    {"WriteEio", {"eio", "write"}, {101}},
    {"WriteEnospc", {"enospc", "write"}, {101}},
    {"ShortWrite", {"short", ""}, {101}},
    {"SyncEio", {"eio", "fsync"}, {101}},
    {"RenameEio", {"eio", "rename"}, {101}},
    {"CreateErofs", {"erofs", "create"}, {5}},
    // A directory the door may not create in, its file writable: the node
    // was set up for the file to be written where it lies, and it is.
    {"CreateEacces", {"eacces", "create"}, {}},
};

// What fails the append to the result file: its open, the cut of its end
// marker, the write of the line; a slow cut fails nothing.
const FaultCase AppendFaults[] = {
    {"WriteEio", {"eio", "write"}, {101}},
    {"WriteEnospc", {"enospc", "write"}, {101}},
    {"ShortWrite", {"short", ""}, {101}},
    {"OpenErofs", {"erofs", "open"}, {5}},
    {"OpenEacces", {"eacces", "open"}, {5}},
    {"TruncateEio", {"eio", "truncate"}, {101, 5}},
    {"SlowTruncate", {"slowtrunc", "", 1, 300}, {}},
};

std::vector<WriteBackCase> AllCases() {
  std::vector<WriteBackCase> cases;
  for (FileKind kind : {FileKind::ExitInfo, FileKind::DoorSys})
    for (const FaultCase& f : RewriteFaults) cases.push_back({kind, f});
  for (const FaultCase& f : AppendFaults) cases.push_back({FileKind::Result, f});
  return cases;
}

class WriteBackFault : public ::testing::TestWithParam<WriteBackCase> {};

TEST_P(WriteBackFault, LeavesTheFileWholeAndSaysWhy) {
  const WriteBackCase& c = GetParam();
  const auto file = MakeWrittenFile(c.File);
  auto door = file->Door();
  const FaultedDoor fault(*door, file->Path(), c.Fault.Fault, file->Dir() + "/fault-report");
  const Call call = PlayCall(*door);
  ASSERT_TRUE(call.FieldShown) << call.Run.Received << call.Run.Stderr;
  ASSERT_TRUE(fault.Hit()) << "the door never did what the fault is on, on " << file->Name() << " or a copy beside it"
                           << Outcome(*file, call, &fault);

  const std::string after = file->After();
  const bool failing = !c.Fault.ExitCodes.empty();
  if (failing) {
    EXPECT_TRUE(file->OldWhole(after)) << "not the old " << file->Name() << " whole" << Outcome(*file, call, &fault);
    const std::string said = file->Failure(CauseOf(c.Fault.Fault));
    EXPECT_TRUE(SomeLineEndsWith(file->Log(), said))
        << "no log line \"" << said << "\"" << Outcome(*file, call, &fault);
    EXPECT_TRUE(ScreenShows(call.Run.Stderr, said))
        << "the local screen does not say \"" << said << "\"" << Outcome(*file, call, &fault);
    EXPECT_TRUE(std::find(c.Fault.ExitCodes.begin(), c.Fault.ExitCodes.end(), call.Run.ExitCode) !=
                c.Fault.ExitCodes.end())
        << "exit code " << call.Run.ExitCode << Outcome(*file, call, &fault);
  } else {
    EXPECT_TRUE(file->NewWhole(after)) << "not the new " << file->Name() << " whole" << Outcome(*file, call, &fault);
    EXPECT_EQ(call.Run.ExitCode, 0) << Outcome(*file, call, &fault);
  }
  EXPECT_EQ(Joined(CopiesBeside(file->Dir(), file->Name())), "") << "copies left beside " << file->Name();
  file->ExpectRestOfTheEnd();
  std::cout << "write-back fault: " << KindName(c.File) << " " << c.Fault.Name << ": " << Shape(*file) << ", exit "
            << call.Run.ExitCode << "\n";
}

INSTANTIATE_TEST_SUITE_P(Disk, WriteBackFault, ::testing::ValuesIn(AllCases()), [](const auto& info) {
  return std::string(KindName(info.param.File)) + "_" + info.param.Fault.Name;
});

// The door killed while it writes the file back: stalled halfway through a
// write, or inside a slowed truncate. What the BBS then finds is the old
// file or the new one, whole; a door that never truncates simply ends.
struct KillCase {
  FileKind File;
  const char* Name;
  DiskFault Fault;
};
void PrintTo(const KillCase& c, std::ostream* os) { *os << KindName(c.File) << "_" << c.Name; }

const KillCase KillCases[] = {
    {FileKind::ExitInfo, "InAWrite", {"stall", "", 1, 30000}},
    {FileKind::ExitInfo, "InATruncate", {"slowtrunc", "", 1, 30000}},
    {FileKind::DoorSys, "InAWrite", {"stall", "", 1, 30000}},
    {FileKind::DoorSys, "InATruncate", {"slowtrunc", "", 1, 30000}},
};

class WriteBackKilled : public ::testing::TestWithParam<KillCase> {};

TEST_P(WriteBackKilled, LeavesTheOldFileOrTheNewWhole) {
  const KillCase& c = GetParam();
  const auto file = MakeWrittenFile(c.File);
  auto door = file->Door();
  const FaultedDoor fault(*door, file->Path(), c.Fault, file->Dir() + "/fault-report");
  const bool field = AnswerCall(*door);
  const bool caught = field && door->WaitUntil([&] { return fault.Hit(); }, 20s);
  if (caught) door->Signal(SIGKILL);
  const Call call{field, door->Wait(30s)};
  ASSERT_TRUE(field) << call.Run.Received << call.Run.Stderr;
  const std::string after = file->After();
  EXPECT_TRUE(file->OldWhole(after) || file->NewWhole(after))
      << file->Name() << " torn" << Outcome(*file, call, &fault);
  if (!caught) {
    EXPECT_EQ(call.Run.ExitCode, 0) << Outcome(*file, call, &fault);
    EXPECT_TRUE(file->NewWhole(after)) << Outcome(*file, call, &fault);
  }
  std::cout << "write-back killed: " << KindName(c.File) << " " << c.Name << ": "
            << (caught ? "killed there" : "never got there") << ", " << Shape(*file) << "\n";
}

INSTANTIATE_TEST_SUITE_P(Disk, WriteBackKilled, ::testing::ValuesIn(KillCases), [](const auto& info) {
  return std::string(KindName(info.param.File)) + "_" + info.param.Name;
});

// The node directory and the file turn read-only while the caller plays,
// as on a disk remounted read-only: the door can neither put a new file
// there nor write the old one. The file stays as it was, the log (which is
// there already, and writable) says so, and so does the exit code. Root
// writes anywhere, so as root the door runs as nobody.
class ReadOnlyNode : public ::testing::TestWithParam<FileKind> {};

TEST_P(ReadOnlyNode, KeepsTheOldFileAndSaysWhy) {
  const auto file = MakeWrittenFile(GetParam());
  const std::string dir = file->Dir();
  const bool root = geteuid() == 0;
  if (!root) {
    chmod(dir.c_str(), 0555);
    const bool ignored = access(dir.c_str(), W_OK) == 0;
    chmod(dir.c_str(), 0700);
    if (ignored) GTEST_SKIP() << "running with rights that ignore permissions";
  }
  // The door's own copy of the program, where nobody can run it wherever
  // the build is, and every file open to it.
  fs::remove(file->ProgramLink());
  fs::copy_file(BuildDir() + "/quizdoor", file->ProgramLink());
  chmod(file->ProgramLink().c_str(), 0755);
  const std::string earlier = "> 05-Mar 14:02:07 RA01 A line the BBS wrote before.\r\n";
  {
    std::ofstream log(dir + "/" + file->LogName(), std::ios::binary);
    log << earlier;
  }
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.is_regular_file() && entry.path() != file->ProgramLink()) chmod(entry.path().c_str(), 0666);
  chmod(dir.c_str(), 0777);

  auto door = file->Door();
  if (root) {
    door->InChild = [] {
      if (setgroups(0, nullptr) != 0 || setgid(Nobody) != 0 || setuid(Nobody) != 0) _exit(125);
    };
  }
  const Call call = PlayCall(*door, [&] {
    chmod(dir.c_str(), 0555);
    chmod(file->Path().c_str(), 0444);
  });
  chmod(dir.c_str(), 0700);
  ASSERT_TRUE(call.FieldShown) << call.Run.Received << call.Run.Stderr;
  EXPECT_EQ(file->After(), file->Before()) << "not the old " << file->Name() << Outcome(*file, call);
  const std::string said = file->Failure("Permission denied");
  EXPECT_TRUE(SomeLineEndsWith(file->Log(), said)) << "no log line \"" << said << "\"" << Outcome(*file, call);
  EXPECT_TRUE(ScreenShows(call.Run.Stderr, said))
      << "the local screen does not say \"" << said << "\"" << Outcome(*file, call);
  EXPECT_EQ(call.Run.ExitCode, 5) << Outcome(*file, call);
  std::cout << "write-back fault: " << KindName(GetParam()) << " ReadOnlyNodeDirectory: " << Shape(*file) << ", exit "
            << call.Run.ExitCode << "\n";
}

INSTANTIATE_TEST_SUITE_P(Disk, ReadOnlyNode, ::testing::Values(FileKind::ExitInfo, FileKind::DoorSys),
                         [](const auto& info) { return std::string(KindName(info.param)); });

// Every fault at every operation the door does on each file, in turn: the
// first such operation fails, then the second, and so on until the door
// does no more of them (DOOR_DISK_SWEEP of them at the most: 2 by default,
// the stress run asks for more). Whatever fails, the file is left whole,
// and a file not written back is never lost unsaid: the log names it with
// the fault's cause, and the exit code is a failure's. A fault the door
// meets and still writes the file is no loss.
TEST(DiskSweep, EveryFaultAtEveryOperationLeavesTheFileWholeAndNoLossUnsaid) {
  const char* limitText = std::getenv("DOOR_DISK_SWEEP");
  const int limit = limitText ? std::max(1, std::atoi(limitText)) : 2;
  std::vector<DiskFault> faults{{"short", "write"}};
  for (const char* kind : {"eio", "enospc", "erofs", "eacces"})
    for (const char* op : {"write", "fsync", "truncate", "rename", "create", "open", "close"})
      faults.push_back({kind, op});
  int runs = 0, hits = 0, writtenAnyway = 0, unwritten = 0;
  for (FileKind kind : {FileKind::ExitInfo, FileKind::DoorSys, FileKind::Result}) {
    for (DiskFault fault : faults) {
      for (fault.After = 1; fault.After <= limit; ++fault.After) {
        SCOPED_TRACE(std::string(KindName(kind)) + " " + fault.Kind + " at " + fault.Op + " " +
                     std::to_string(fault.After));
        const auto file = MakeWrittenFile(kind);
        auto door = file->Door();
        const FaultedDoor faulted(*door, file->Path(), fault, file->Dir() + "/fault-report");
        const Call call = PlayCall(*door);
        ++runs;
        ASSERT_TRUE(call.FieldShown) << call.Run.Received << call.Run.Stderr;
        const std::string after = file->After();
        const bool whole = file->NewWhole(after), old = file->OldWhole(after);
        EXPECT_TRUE(whole || old) << file->Name() << " torn" << Outcome(*file, call, &faulted);
        const bool failureSaid = SomeLineEndsWith(file->Log(), file->Failure(CauseOf(fault)));
        if (failureSaid) {
          EXPECT_NE(call.Run.ExitCode, 0) << "a failure logged, exit 0" << Outcome(*file, call, &faulted);
        }
        if (!faulted.Hit()) {
          EXPECT_TRUE(whole) << "no fault, and no new file" << Outcome(*file, call, &faulted);
          EXPECT_EQ(call.Run.ExitCode, 0) << Outcome(*file, call, &faulted);
          break;
        }
        ++hits;
        if (whole) {
          ++writtenAnyway;
          continue;
        }
        ++unwritten;
        EXPECT_TRUE(failureSaid) << "no log line \"" << file->Failure(CauseOf(fault)) << "\""
                                 << Outcome(*file, call, &faulted);
        EXPECT_TRUE(call.Run.ExitCode == 101 || call.Run.ExitCode == 5) << Outcome(*file, call, &faulted);
      }
    }
  }
  std::cout << "disk sweep: " << runs << " calls, 3 files x " << faults.size() << " faults at up to " << limit
            << " operations each: " << hits << " faults met, " << writtenAnyway << " files written all the same, "
            << unwritten << " not written and said so; every file whole\n";
}

}  // namespace
