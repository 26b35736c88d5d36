// The quiz door played through the test kit alone, as a door author tests
// a door: the sample node's quiz in a node directory, a DOOR32.SYS caller on
// a socket, the caller's screen read as text rows.
#include <doorkit/testing.h>
#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::chrono_literals;
namespace dt = doorkit::testing;

const std::string Sample = std::string(DOOR_SOURCE_DIR) + "/examples/node/";

dt::DoorSetup QuizSetup() {
  dt::DoorSetup setup;
  setup.Program = std::string(DOOR_BUILD_DIR) + "/quizdoor";
  setup.CopyIn = {Sample + "QUIZ.CFG", Sample + "QUIZ.ANS", Sample + "QUIZ.ASC"};
  setup.Files["RESULT.TXT"] = "";
  setup.Caller.Name = "Ada Lovelace";
  setup.Caller.Handle = "Ada";
  setup.Caller.Node = 3;
  return setup;
}

TEST(QuizThroughTestKit, Debug) {
  dt::DoorUnderTest door(QuizSetup());
  door.Start();
  door.Settle(3000ms);
  std::cerr << door.ScreenText() << door.Received().substr(0, 300);
  door.Type("operator");
  door.Press(dt::Key::Enter);
  door.Settle(1000ms);
  std::cerr << door.ScreenText();
  door.DropCarrier();
  std::cerr << door.WaitForExit() << "\n";
  for (auto& l : door.NodeFileLines("TALV.LOG")) std::cerr << l << "\n";
  std::cerr << door.ReadNodeFile("RESULT.TXT");
}

}  // namespace
