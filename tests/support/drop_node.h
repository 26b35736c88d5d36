#pragma once
// A node directory as today's BBS packages leave it for a door: no Remote
// Access files, the quiz (QUIZ.CFG, an empty RESULT.TXT) beside a link to
// build/quizdoor, and one drop file written the way a given host writes it.
#include <memory>
#include <string>
#include <vector>

#include "support/node_directory.h"
#include "support/door_process.h"

// The caller as the host knows them. The alias is code page 437 (Zünder).
struct DropCaller {
  std::string FirstName = "John", LastName = "Smith";
  std::string Alias = "Z\x81nder";
  int Security = 100;
  int MinutesLeft = 60;
  int Node = 5;
};

// How a host writes DOOR32.SYS.
struct Door32Form {
  std::string FileName = "DOOR32.SYS";  // ENiGMA½ writes door32.sys
  std::string LineEnd = "\r\n";         // ENiGMA½ writes LF only
  int CommType = 2;                     // 0 local or stdio, 2 telnet
  int Handle = -1;                      // the socket's descriptor number
  std::string BbsName = "Synchronet 3.20a";
  bool SecondsLeft = false;  // WWIV: 60 x minutes on line 9
};

class DropNode : public NodeDirectory {
 public:
  // quiz: the lines of QUIZ.CFG, whose result file is RESULT.TXT.
  explicit DropNode(const std::vector<std::string>& quiz, const DropCaller& caller = {});

  const DropCaller& Caller() const { return caller_; }

  // Each writes its drop file in the node and returns the file's name.
  std::string WriteDoor32(const Door32Form& form) const;
  // The 52 lines of the GAP form, CR LF, on COM1: at 38400 baud.
  std::string WriteDoorSys() const;
  // DORINFO<node>.DEF, 13 lines, CR LF, on COM1.
  std::string WriteDorInfo() const;
  // The lines DOOR.SYS holds as written (for the read-back lines' numbers).
  static std::vector<std::string> Lines(const std::string& text);

  // The lines of TALV.LOG, each without its line end.
  std::vector<std::string> LogLines() const;

  // The door as the host starts it: the node as the current directory, the
  // program by the path of the link in it, the given command line, and no
  // FOSSIL_COM1.
  std::unique_ptr<DoorProcess> Door(const std::vector<std::string>& args) const;

 private:
  DropCaller caller_;
  std::string link_;
};
