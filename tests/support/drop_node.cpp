/*
 * Lays out a door installation in a private directory and writes into it the drop files a host
 * would leave for one call. The constructor makes the directories, the quiz files and the program
 * link, so a node is ready for use once built. The writers then turn the same stored caller into
 * three file formats, and each returns the name it wrote for use in a command line. Door() comes
 * last and prepares a process on that layout, while the read methods look at what a run left
 * behind.
 */
#include "support/drop_node.h"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "testing/door32_sys.h"
#include "testing/text_lines.h"

namespace fs = std::filesystem;

namespace {
// Changes only the bytes a to z, whatever the locale, so code page 437 letters such as \x81 pass
// through as they are.
std::string Upper(std::string s) {
  for (auto& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}
}  // namespace

// The last line gets its ending too, and an empty string still yields a line of its own, which
// keeps later fields at their places. No lines at all give an empty text.
std::string DropText(const std::vector<std::string>& lines, const std::string& end) {
  std::string text;
  for (const auto& l : lines) text += l + end;
  return text;
}

// The base class is built before the members and the body, so Dir(), which Path() relies on, can
// be used here.
DropNode::DropNode(const std::vector<std::string>& quiz, const DropCaller& caller, const HostDirs& dirs)
    : NodeDirectory("qd"), caller_(caller), dirs_(dirs) {
  // An empty entry stands for the top directory, and several entries may name the same place;
  // create_directories accepts a directory that already exists. This has to come before the files
  // and the link are put there.
  for (const std::string* d : {&dirs_.Start, &dirs_.Node, &dirs_.Door}) fs::create_directories(Path(*d));
  // The slash is added only to a named directory: "" gives "QUIZ.CFG", and "doors/quiz" gives
  // "doors/quiz/QUIZ.CFG".
  const std::string door = dirs_.Door.empty() ? "" : dirs_.Door + "/";
  WriteFile(door + "QUIZ.CFG", DropText(quiz, "\r\n"));
  WriteFile(door + "RESULT.TXT", "");
  // The first path is the target and the second the link. The call throws if the link's name is
  // already taken, but not if the target has yet to be built.
  fs::create_symlink(BuildDir() + "/quizdoor", Program());
}

void DropNode::WriteNodeFile(const std::string& name, const std::string& bytes) const {
  WriteFile(InNode(name), bytes);
}

std::string DropNode::ReadNodeFile(const std::string& name) const { return ReadFile(InNode(name)); }

bool DropNode::HasNodeFile(const std::string& name) const { return Has(InNode(name)); }

// Follows the rule InNode() has for the node directory: the bare name when the door lives at the
// top, else the name behind its directory.
std::string DropNode::ReadDoorFile(const std::string& name) const {
  return ReadFile(dirs_.Door.empty() ? name : dirs_.Door + "/" + name);
}

// Joins two sources: the form says how the host writes the file and which line it hands over, the
// stored caller says who is on it.
std::string DropNode::WriteDoor32(const Door32Form& form) const {
  const DropCaller& c = caller_;
  doorkit::testing::Door32Fields fields;
  fields.CommType = form.CommType;
  fields.Socket = form.Handle;
  fields.BbsName = form.BbsName;
  fields.RealName = c.FirstName + " " + c.LastName;
  fields.Alias = c.Alias;
  fields.Security = c.Security;
  // With 60 minutes left, the field holds 3600 for a host that counts in seconds and 60 for the
  // others.
  fields.TimeLeft = form.SecondsLeft ? 60 * c.MinutesLeft : c.MinutesLeft;
  fields.Node = c.Node;
  WriteNodeFile(form.FileName, doorkit::testing::Door32Text(fields, form.LineEnd));
  return form.FileName;
}

std::string DropNode::WriteDoorSys() const {
  const DropCaller& c = caller_;
  const std::string name = c.FirstName + " " + c.LastName;
  WriteNodeFile("DOOR.SYS", DropText({"COM1:",                                  // 1 port
                                      "38400",                                  // 2 baud
                                      "8",                                      // 3 data bits
                                      std::to_string(c.Node),                   // 4 node
                                      "38400",                                  // 5 locked rate
                                      "Y", "N", "Y", "Y",                       // 6-9 screen, printer, bell, alarm
                                      name,                                     // 10 user name
                                      "Springfield",                            // 11 location
                                      "555-0100", "555-0199",                   // 12-13 phones
                                      "",                                       // 14 password, not given
                                      std::to_string(c.Security),               // 15 security
                                      "42",                                     // 16 times on
                                      "12/24/26",                               // 17 last call
                                      std::to_string(60 * c.MinutesLeft),       // 18 seconds left
                                      std::to_string(c.MinutesLeft),            // 19 minutes left
                                      "GR",                                     // 20 ANSI
                                      "24",                                     // 21 screen length
                                      "N",                                      // 22 expert
                                      "1,2,3",                                  // 23 conferences
                                      "1",                                      // 24 conference
                                      "12/31/99",                               // 25 expiry
                                      "7",                                      // 26 user record
                                      "Z",                                      // 27 protocol
                                      "3", "11", "0", "9999",                   // 28-31 files and K
                                      "01/01/70",                               // 32 birth date
                                      "/srv/bbs/main", "/srv/bbs/gen",          // 33-34 directories
                                      "Sysop Sam",                              // 35 sysop
                                      c.Alias,                                  // 36 alias
                                      "00:00",                                  // 37 event time
                                      "Y", "N", "Y",                            // 38-40 error free, ANSI in NG, locking
                                      "7",                                      // 41 colour
                                      "0",                                      // 42 time credits
                                      "12/24/26",                               // 43 last new-files scan
                                      "21:14", "20:02",                         // 44-45 times of this and last call
                                      "9999", "0", "120", "4711",               // 46-49 files and K
                                      "Plays every quiz twice",                 // 50 comment
                                      "5", "17"},                               // 51-52 doors, messages
                                     "\r\n"));
  return "DOOR.SYS";
}

// The node number is part of the file name, so node 5 gets DORINFO5.DEF. First and last name go on
// separate lines in capitals, "JOHN" then "SMITH", and the alias is not written at all.
std::string DropNode::WriteDorInfo() const {
  const DropCaller& c = caller_;
  const std::string name = "DORINFO" + std::to_string(c.Node) + ".DEF";
  WriteNodeFile(name, DropText({"QUIZ TEST BBS", "SAM", "SYSOP", "COM1", "38400 BAUD,N,8,1", "0",
                                Upper(c.FirstName), Upper(c.LastName), "SPRINGFIELD", "1",
                                std::to_string(c.Security), std::to_string(c.MinutesLeft), "-1"},
                               "\r\n"));
  return name;
}

std::vector<std::string> DropNode::Lines(const std::string& text) { return doorkit::testing::TextLines(text); }

// Reads the file afresh at each call, so the result shows the log as it stood at that moment.
std::vector<std::string> DropNode::LogLines() const { return Lines(ReadNodeFile("TALV.LOG")); }

// Hands back a process that has not been started, so a test can still set its environment or other
// options before Start(). The caller owns it, and each call makes a new one.
std::unique_ptr<DoorProcess> DropNode::Door(const std::vector<std::string>& args) const {
  auto door = std::make_unique<DoorProcess>(StartDir(), Program());
  door->Args = args;
  door->FossilCom1 = false;
  return door;
}
