#pragma once
// Runs build/quizdoor (or another program) as a process, as a BBS would
// start it: the test kit's door process (testing/door_process.h) with the
// quiz as the program unless a test names another.
#include <chrono>
#include <map>
#include <string>

#include "testing/door_process.h"

using doorkit::testing::DoorRun;
using doorkit::testing::LoopbackListener;
using doorkit::testing::LoopbackTcpPair;

std::string BuildDir();   // where quizdoor and rafile are
std::string SourceDir();  // the project's top folder
std::string SharedDir();  // ../shared beside it (may not exist)

class DoorProcess : public doorkit::testing::DoorProcess {
 public:
  // program: a path (default: build/quizdoor); cwd: the node directory.
  explicit DoorProcess(std::string cwd, std::string program = "")
      : doorkit::testing::DoorProcess(std::move(cwd), program.empty() ? BuildDir() + "/quizdoor" : std::move(program)) {}
};

// Runs the door to its end with no caller input.
DoorRun RunDoor(const std::string& cwd, const std::map<std::string, std::string>& env = {},
                bool withLine = false);
