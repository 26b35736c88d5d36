// Doors that share a node number and one user's monitor directory, as
// every call under the systemd recipe does (each is node 1) and as two BBS
// installations of one user do: each door has a socket of its own, the
// list shows each with its process and where it runs, and doormon attaches
// only to the door the sysop picks. Root, finding no door of its own, is
// told where other users' doors are.
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "e2e/monitor_pane.h"
#include "support/quiz_node.h"
#include "support/door_process.h"
#include "support/private_dir.h"
#include "support/run_command.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// doormon with these words after it and these variables set for it, its
// standard output and error together.
CommandResult Doormon(const std::vector<std::string>& env, const std::vector<std::string>& args) {
  std::vector<std::string> all = {"env", "-u", "DOOR_MONITOR_DIR", "-u", "XDG_RUNTIME_DIR"};
  all.insert(all.end(), env.begin(), env.end());
  all.insert(all.end(), {"sh", "-c", "exec \"$0\" \"$@\" 2>&1", BuildDir() + "/doormon"});
  all.insert(all.end(), args.begin(), args.end());
  return RunCommand(all);
}

// The sockets in the directory, by name.
std::vector<std::string> SocketsIn(const std::string& dir) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec))
    if (e.is_socket()) names.push_back(e.path().filename().string());
  return names;
}

// A list line of the node list: node 3, the door's process, the caller,
// QuizDoor, the time, and where the door runs.
std::regex ListLine(pid_t pid, const std::string& caller, const std::string& place) {
  return std::regex("\n +3  " + std::to_string(pid) + " +" + caller + " +QuizDoor +[0-9]+ min  " + place + "\n");
}

bool LogSays(const QuizNode& node, const std::string& needle) {
  for (const std::string& line : node.LogLines())
    if (line.find(needle) != std::string::npos) return true;
  return false;
}

class MonitorDoors : public ::testing::Test {
 protected:
  // A door of node 3 with its caller, its monitor socket in the shared
  // directory, waiting at the quiz's first answer field.
  std::unique_ptr<DoorProcess> StartDoor(QuizNode& node, const QuizCaller& caller) {
    node.WriteQuiz(StandardQuiz("2"));
    auto door = node.Door();
    door->Env["DOOR_MONITOR_DIR"] = monitorDir_.Path();
    door->Start();
    EXPECT_TRUE(door->WaitFor(EmptyAnswerField(caller), 20s)) << door->Received();
    return door;
  }
  // Waits for as many sockets in the directory as doors were started.
  bool SocketsUp(size_t count) {
    for (int i = 0; i < 1000; ++i) {
      if (SocketsIn(monitorDir_.Path()).size() >= count) return true;
      std::this_thread::sleep_for(10ms);
    }
    return false;
  }
  std::vector<std::string> Env() const { return {"DOOR_MONITOR_DIR=" + monitorDir_.Path()}; }

  PrivateDir monitorDir_{"dmonm"};
};

TEST_F(MonitorDoors, TwoDoorsOnOneNodeEachHaveASocketAndTheSysopPicksOne) {
  const QuizCaller john, jane{.Name = "Jane Brown"};
  QuizNode first(john), second(jane);
  auto a = StartDoor(first, john);
  auto b = StartDoor(second, jane);
  ASSERT_TRUE(SocketsUp(2)) << "sockets: " << testing::PrintToString(SocketsIn(monitorDir_.Path()));

  const CommandResult list = Doormon(Env(), {});
  EXPECT_EQ(list.Status, 0) << list.Output;
  EXPECT_TRUE(std::regex_search(list.Output, ListLine(a->Pid(), "John Smith", first.Dir()))) << list.Output;
  EXPECT_TRUE(std::regex_search(list.Output, ListLine(b->Pid(), "Jane Brown", second.Dir()))) << list.Output;

  // The node's number alone does not say which: the two are listed, with
  // the way to pick one, and none is attached.
  const CommandResult ambiguous = Doormon(Env(), {"3"});
  EXPECT_EQ(ambiguous.Status, 4) << ambiguous.Output;
  EXPECT_TRUE(std::regex_search(ambiguous.Output, ListLine(a->Pid(), "John Smith", first.Dir())))
      << ambiguous.Output;
  EXPECT_TRUE(std::regex_search(ambiguous.Output, ListLine(b->Pid(), "Jane Brown", second.Dir())))
      << ambiguous.Output;
  EXPECT_NE(ambiguous.Output.find("doormon --pid"), std::string::npos) << ambiguous.Output;
  EXPECT_EQ(Doormon(Env(), {"--pid", "1"}).Status, 1) << "no door of that process";
  EXPECT_EQ(Doormon(Env(), {"--pid", "x"}).Status, 2);
  EXPECT_EQ(Doormon(Env(), {"--pid"}).Status, 2);

  // The one picked is the one attached: its caller in the help line, the
  // sysop's key reaching that door alone.
  MonitorPane pane(first.Dir(), "doormon-p");
  ASSERT_TRUE(pane.Start(monitorDir_.Path(), "\"$0\" --pid " + std::to_string(b->Pid()) +
                                                 "; echo \"EXIT=$?\"; sleep 30"));
  ASSERT_TRUE(pane.WaitForRow(25, "node 3, Jane Brown")) << pane.Shown();
  pane.Keys({"M-h"});
  EXPECT_EQ(b->Wait(20s).ExitCode, 0);
  EXPECT_TRUE(pane.WaitForText("EXIT=0")) << pane.Shown();

  // With one door left on the node, its number is enough again.
  const CommandResult one = Doormon(Env(), {});
  EXPECT_TRUE(std::regex_search(one.Output, ListLine(a->Pid(), "John Smith", first.Dir()))) << one.Output;
  EXPECT_EQ(one.Output.find("Jane Brown"), std::string::npos) << one.Output;
  a->HangUp();
  EXPECT_EQ(a->Wait(20s).ExitCode, 0);

  for (const QuizNode* node : {&first, &second})
    EXPECT_FALSE(LogSays(*node, "No node monitor")) << testing::PrintToString(node->LogLines());
  EXPECT_TRUE(SocketsIn(monitorDir_.Path()).empty())
      << "left behind: " << testing::PrintToString(SocketsIn(monitorDir_.Path()));
}

// A door killed outright leaves its socket; the next door to start on the
// node clears it away, and doormon never counts it as a door.
TEST_F(MonitorDoors, AKilledDoorsSocketIsClearedByTheNextDoor) {
  const QuizCaller john;
  QuizNode first(john), second(john);
  auto killed = StartDoor(first, john);
  ASSERT_TRUE(SocketsUp(1));
  const std::vector<std::string> left = SocketsIn(monitorDir_.Path());
  killed->Signal(SIGKILL);
  killed->Wait(20s);
  ASSERT_EQ(SocketsIn(monitorDir_.Path()), left) << "a killed door removed its socket";
  const CommandResult none = Doormon(Env(), {"3"});
  EXPECT_EQ(none.Status, 1) << none.Output;
  EXPECT_NE(none.Output.find("no door is running on node 3"), std::string::npos) << none.Output;

  auto next = StartDoor(second, john);
  bool cleared = false;
  for (int i = 0; i < 500 && !cleared; ++i) {
    const std::vector<std::string> now = SocketsIn(monitorDir_.Path());
    cleared = now.size() == 1 && now != left;
    if (!cleared) std::this_thread::sleep_for(10ms);
  }
  EXPECT_TRUE(cleared) << testing::PrintToString(SocketsIn(monitorDir_.Path()));
  const CommandResult list = Doormon(Env(), {});
  EXPECT_TRUE(std::regex_search(list.Output, ListLine(next->Pid(), "John Smith", second.Dir()))) << list.Output;
  next->HangUp();
  next->Wait(20s);
}

// Root's doormon with no door of its own: it names the directories where
// other users' doors run, and the command that lists them. The door here
// runs as nobody, its runtime directory beside root's.
TEST_F(MonitorDoors, RootFindingNoDoorOfItsOwnSaysWhereOtherUsersDoorsAre) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to run a door as another user";
  constexpr uid_t Nobody = 65534;
  PrivateDir runtime("dmonu");
  const std::string rootRuntime = runtime.Path() + "/0";
  const std::string nobodyRuntime = runtime.Path() + "/" + std::to_string(Nobody);
  const std::string nobodyDoors = nobodyRuntime + "/doorkit";
  ASSERT_EQ(mkdir(rootRuntime.c_str(), 0700), 0);
  ASSERT_EQ(mkdir(nobodyRuntime.c_str(), 0700), 0);
  ASSERT_EQ(mkdir(nobodyDoors.c_str(), 0700), 0);
  ASSERT_EQ(chmod(runtime.Path().c_str(), 0755), 0);
  const QuizCaller john;
  QuizNode node(john);
  node.WriteQuiz(StandardQuiz("2"));
  for (const std::string& path : {nobodyRuntime, nobodyDoors}) ASSERT_EQ(chown(path.c_str(), Nobody, Nobody), 0);
  for (const auto& e : fs::recursive_directory_iterator(node.Dir()))
    ASSERT_EQ(lchown(e.path().c_str(), Nobody, Nobody), 0) << e.path();
  ASSERT_EQ(chown(node.Dir().c_str(), Nobody, Nobody), 0);

  auto door = node.Door();
  door->Env["DOOR_MONITOR_DIR"] = "";  // as unset: the runtime directory's
  door->Env["XDG_RUNTIME_DIR"] = nobodyRuntime;
  door->InChild = [] {
    if (setgroups(0, nullptr) != 0 || setgid(Nobody) != 0 || setuid(Nobody) != 0) _exit(125);
  };
  door->Start();
  ASSERT_TRUE(door->WaitFor(EmptyAnswerField(john), 20s)) << door->Received();
  for (int i = 0; i < 500 && SocketsIn(nobodyDoors).empty(); ++i) std::this_thread::sleep_for(10ms);
  ASSERT_EQ(SocketsIn(nobodyDoors).size(), 1u);

  const CommandResult found = Doormon({"XDG_RUNTIME_DIR=" + rootRuntime}, {});
  EXPECT_EQ(found.Status, 1) << found.Output;
  EXPECT_NE(found.Output.find("no door of root's is running"), std::string::npos) << found.Output;
  EXPECT_NE(found.Output.find("DOOR_MONITOR_DIR=" + nobodyDoors + " doormon"), std::string::npos) << found.Output;
  EXPECT_NE(found.Output.find("nobody"), std::string::npos) << found.Output;
  // The command it names lists the door.
  const CommandResult listed = Doormon({"DOOR_MONITOR_DIR=" + nobodyDoors}, {});
  EXPECT_EQ(listed.Status, 0) << listed.Output;
  EXPECT_TRUE(std::regex_search(listed.Output, ListLine(door->Pid(), "John Smith", node.Dir()))) << listed.Output;
  // Attaching to a node number finds the other user's door too, and says so.
  const CommandResult attach = Doormon({"XDG_RUNTIME_DIR=" + rootRuntime}, {"3"});
  EXPECT_EQ(attach.Status, 1) << attach.Output;
  EXPECT_NE(attach.Output.find("DOOR_MONITOR_DIR=" + nobodyDoors + " doormon"), std::string::npos) << attach.Output;
  door->HangUp();
  EXPECT_EQ(door->Wait(20s).ExitCode, 0);
  EXPECT_TRUE(SocketsIn(nobodyDoors).empty());
}

}  // namespace
