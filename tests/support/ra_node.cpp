/*
 * Lays out a node directory with the Remote Access files a door reads at its start, and inspects
 * what the door leaves there. The constructor writes the whole set from one NodeCaller, so the
 * caller's name and handle agree between EXITINFO.BBS and USERON.BBS, and links the program into
 * the node. Tests may then replace or remove files before Door prepares the process; the log and
 * the exit info are read back from the same directory.
 */
#include "support/ra_node.h"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>

#include "session/exit_info_fields.h"
#include "session/host_config.h"
#include "support/host_lines.h"
#include "texts/ral_file.h"

namespace fs = std::filesystem;

namespace {
// A BBS may write a longer EXITINFO.BBS than the door knows; the tail must
// survive the write-back.
const std::string ExitInfoTail = "tail the door must keep";

std::string ConfigRa(const NodeConfig& config) {
  return BuildHostFile("config", FieldLine("version", 0x0202) + TextLine("system_path", "C:\\") +
                                     TextLine("log_path", config.LogPath) + FieldLine("multi_node", 1) +
                                     FieldLine("display_file_commands", config.DisplayFileCommands ? 1 : 0) +
                                     FieldLine("status_foreground", 0) + FieldLine("status_background", 3) +
                                     FieldLine("highlight_foreground", 14) + FieldLine("highlight_background", 3));
}

// Bit 0x02 of attributes is set for every caller and 0x08 only with ANSI; AVATAR has its bit in
// attributes_2. The time stamp starts as a text that is no time, which is how ExitInfoWrittenBack
// can tell the door's write from this one.
std::string ExitInfoBbs(const NodeCaller& c) {
  const std::string lines =
      FieldLine("baud_rate", c.Baud) + FieldLine("total_calls", 1234) + TextLine("user_name", c.Name) +
      TextLine("location", "Springfield") + TextLine("handle", c.Handle) +
      FieldLine("attributes", (c.Ansi ? 0x08 : 0) | 0x02) + FieldLine("attributes_2", c.Avatar ? 0x02 : 0) +
      FieldLine("security", 100) + FieldLine("screen_length", 24) + FieldLine("language", 1) +
      FieldLine("date_format", 1) + FieldLine("time_left", c.TimeLeft) + FieldLine("minutes_used", c.MinutesUsed) +
      TextLine("time_stamp", "--:--") +  // no time of day looks like this
      FieldLine("status_page", c.StatusPage);
  // The tail goes on after the built record, so it lies past every field the layout names.
  return BuildHostFile("exitinfo", lines) + ExitInfoTail;
}

// Language 1, English, from C:\ENGLISH.RAL; the texts the door needs and
// does not find there have built-in defaults.
std::string LanguageRa() {
  return BuildHostFile("language", RecordLine(1) + TextLine("name", "English") +
                                       TextLine("ral_path", "C:\\ENGLISH.RAL"));
}

// One record of USERON.BBS: record is its place in the file, from 1, and node the line the user is
// on. The two need not agree.
std::string UserOnLines(int record, const std::string& name, const std::string& handle, uint8_t node) {
  return RecordLine(record) + TextLine("user_name", name) + TextLine("handle", handle) + FieldLine("line", node);
}
}  // namespace

RaNode::RaNode(const NodeCaller& caller, const std::string& program) : NodeDirectory("qz") {
  // Default settings; a later WriteConfig replaces the file whole.
  WriteConfig({});
  WriteFile("MODEM.RA", std::string(ModemConfigSize, '\0'));
  WriteFile("LANGUAGE.RA", LanguageRa());
  WriteFile("ENGLISH.RAL", EncodeRal({{1, {0, "Y Yes"}}, {2, {0, "N No"}}}));
  // Kept as well as written, so the bytes the door was given remain at hand after it has changed
  // the file.
  exitInfo_ = ExitInfoBbs(caller);
  WriteFile("EXITINFO.BBS", exitInfo_);
  WriteFile("DORINFO1.DEF",
            "QUIZ TEST BBS\r\nSYSOP\r\nSMITH\r\nCOM1\r\n38400 BAUD,N,8,1\r\n0\r\nJOHN\r\nSMITH\r\n"
            "SPRINGFIELD\r\n1\r\n100\r\n60\r\n-1\r\n");
  WriteFile("USERON.BBS", BuildHostFile("useron", UserOnLines(1, "Sysop", "Sysop", 1) +
                                                     UserOnLines(2, "Someone Else", "", 2) +
                                                     UserOnLines(3, caller.Name, caller.Handle, Node)));
  link_ = Dir() + "/" + fs::path(program).filename().string();
  // A link's relative target is resolved from the link's own directory, so program should be an
  // absolute path. Failure to create the link throws.
  fs::create_symlink(program, link_);
}

// Removing a file that is not there is no error.
void RaNode::Remove(const std::string& name) const { fs::remove(Dir() + "/" + name); }

void RaNode::WriteConfig(const NodeConfig& config) const { WriteFile("CONFIG.RA", ConfigRa(config)); }

bool RaNode::ExitInfoWrittenBack() const {
  std::string xi = ExitInfo();
  // The field is a length byte followed by five characters, hence the + 1. The size test comes
  // first, so a file too short to hold the field gives false instead of making substr throw or
  // return a cut text.
  return xi.size() > Xi::TimeStamp + 5 && std::regex_match(xi.substr(Xi::TimeStamp + 1, 5), std::regex(R"(\d\d:\d\d)"));
}

std::vector<std::string> RaNode::LogLines() const {
  std::vector<std::string> lines;
  std::string log = ReadFile(LogName());
  size_t at = 0;
  while (at < log.size()) {
    size_t end = log.find("\r\n", at);
    // A last line without its CR LF still counts: "a\r\nb" gives a and b. Blank lines are kept as
    // empty strings, and an empty log gives no lines.
    if (end == std::string::npos) end = log.size();
    lines.push_back(log.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

std::unique_ptr<DoorProcess> RaNode::Door() const {
  auto door = std::make_unique<DoorProcess>(Dir(), link_);
  door->Env["DOS_DRIVE_C"] = Dir();
  return door;
}
