#pragma once
// A BBS installation as today's packages leave it for a door, in a private
// directory: no Remote Access files, the directory the host starts the door
// in, the node directory it writes its drop files to, and the door's own
// directory with the quiz (QUIZ.CFG, an empty RESULT.TXT) beside a link to
// build/quizdoor. Where each of the three is differs from host to host;
// by default they are all the one directory.
#include <memory>
#include <string>
#include <vector>

#include "support/door_process.h"
#include "support/node_directory.h"

// The caller as the host knows them. The alias is code page 437 (Zünder).
struct DropCaller {
  std::string FirstName = "John", LastName = "Smith";
  std::string Alias = "Z\x81nder";
  int Security = 100;
  int MinutesLeft = 60;
  int Node = 5;
};

// Where a host keeps things, each relative to the installation's top ("" is
// the top itself).
struct HostDirs {
  std::string Start;  // the working directory the host gives the door
  std::string Node;   // where it writes the drop files
  std::string Door;   // the door's own directory
};

// How a host writes DOOR32.SYS.
struct Door32Form {
  std::string FileName = "DOOR32.SYS";  // ENiGMA½ writes door32.sys
  std::string LineEnd = "\r\n";         // LF only from some hosts
  int CommType = 2;                     // 0 local or stdio, 2 telnet
  int Handle = -1;                      // the socket's descriptor number
  std::string BbsName = "Synchronet 3.20a";
  bool SecondsLeft = false;  // WWIV: 60 x minutes on line 9
};

// The lines joined, each ended as the host ends it.
std::string DropText(const std::vector<std::string>& lines, const std::string& end);

class DropNode : public NodeDirectory {
 public:
  // quiz: the lines of QUIZ.CFG, whose result file is RESULT.TXT.
  explicit DropNode(const std::vector<std::string>& quiz, const DropCaller& caller = {}, const HostDirs& dirs = {});

  const DropCaller& Caller() const { return caller_; }
  // The three directories as absolute paths, and the door by the link in
  // its directory, the path a host starts it by.
  std::string StartDir() const { return Path(dirs_.Start); }
  std::string NodeDir() const { return Path(dirs_.Node); }
  std::string DoorDir() const { return Path(dirs_.Door); }
  std::string Program() const { return DoorDir() + "/quizdoor"; }

  // Files in the node directory and in the door's directory, by name.
  void WriteNodeFile(const std::string& name, const std::string& bytes) const;
  std::string ReadNodeFile(const std::string& name) const;
  bool HasNodeFile(const std::string& name) const;
  std::string ReadDoorFile(const std::string& name) const;

  // Each writes its drop file in the node directory and returns the file's
  // name.
  std::string WriteDoor32(const Door32Form& form) const;
  // The 52 lines of the GAP form, CR LF, on COM1: at 38400 baud.
  std::string WriteDoorSys() const;
  // DORINFO<node>.DEF, 13 lines, CR LF, on COM1.
  std::string WriteDorInfo() const;
  // The lines of a drop file as written (for the read-back lines' numbers).
  static std::vector<std::string> Lines(const std::string& text);

  // The lines of TALV.LOG in the node directory, each without its line end.
  std::vector<std::string> LogLines() const;

  // The door as a host that hands over its node's line starts it: the
  // starting directory as the current one, the program by its link, the
  // given command line, and no FOSSIL_COM1.
  std::unique_ptr<DoorProcess> Door(const std::vector<std::string>& args) const;

 private:
  std::string Path(const std::string& relative) const { return relative.empty() ? Dir() : Dir() + "/" + relative; }
  std::string InNode(const std::string& name) const { return dirs_.Node.empty() ? name : dirs_.Node + "/" + name; }
  DropCaller caller_;
  HostDirs dirs_;
};
