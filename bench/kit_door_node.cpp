#include "kit_door_node.h"

#include <unistd.h>

#include "screen_art.h"
#include "support/door_process.h"
#include "support/quiz_node.h"

const char* TelnetName(Telnet telnet) { return telnet == Telnet::Raw ? "raw (-RAW)" : "telnet"; }

std::string KitDoorPath() { return BuildDir() + "/kit-door/kitdoor"; }

bool KitDoorBuilt() { return access(KitDoorPath().c_str(), X_OK) == 0; }

KitDoorNode::KitDoorNode(size_t screenBytes, size_t screenLines) : node_(StandardQuiz("0")), kit_(KitDoorBuilt()), screenBytes_(screenBytes) {
  Door32Form form;
  form.Handle = 3;
  form.BbsName = "Bench BBS";
  node_.WriteDoor32(form);
  node_.WriteFile("QUIZ.ANS", screenBytes == 0 ? std::string("\x1b[1;33mQUIZ\x1b[0m\r\n")
                                               : QuizScreenArt(screenBytes, screenLines));
}

std::string KitDoorNode::DoorName() const { return kit_ ? "kit door" : "quiz door (kitdoor not built)"; }

Launch KitDoorNode::Door(Telnet telnet) const {
  Launch l;
  l.Program = kit_ ? KitDoorPath() : node_.Program();
  l.Args = {"-D", node_.NodeDir() + "/DOOR32.SYS"};
  if (telnet == Telnet::Raw) l.Args.push_back("-RAW");
  // The kit door's screen, named without its extension (the kit picks the
  // one for the caller's terminal) and as a DOS name, relative to the
  // directory the host starts the door in.
  if (kit_) l.Args.push_back("QUIZ");
  l.Cwd = node_.StartDir();
  l.Line = LineKind::Tcp;
  return l;
}

Launch KitDoorNode::Cat() const {
  Launch l;
  l.Program = "/bin/cat";
  l.Args = {ScreenPath()};
  l.Cwd = Dir();
  l.Line = LineKind::Tcp;
  l.LineFdInChild = 1;
  return l;
}

bool KitDoorNode::ReadDisplay(LaunchedProcess& door, int timeoutMs) const {
  // A door that ends without the screen (not found, say) must not pass
  // for a fast one.
  if (kit_) return door.ReadToEnd(timeoutMs) && door.Received() >= screenBytes_;
  return door.ReadUntil(EmptyAnswerField(QuizCaller{}), timeoutMs);
}

std::string KitDoorNode::LoggedLine() const {
  std::string said = "(no log)";
  for (const std::string& line : node_.LogLines())
    if (line.find("Caller's line") != std::string::npos) said = line;
  return said;
}
