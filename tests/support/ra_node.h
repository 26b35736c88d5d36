#pragma once
// A Remote Access node in a temporary directory, as the BBS leaves it when
// it starts a door for one caller: CONFIG.RA (multi-node, system directory
// C:\ mapped to the node through DOS_DRIVE_C, log C:\RA*N.LOG), MODEM.RA,
// EXITINFO.BBS, DORINFO1.DEF on COM1, USERON.BBS with the caller on node 3,
// and the door program linked in by its own name.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "support/node_directory.h"
#include "support/door_process.h"

struct NodeCaller {
  std::string Name = "John Smith";
  std::string Handle = "Z\x81nder";  // code page 437: Zünder
  bool Ansi = true;
  bool Avatar = false;
  uint16_t Baud = 38400;
  uint16_t TimeLeft = 60;
  int16_t MinutesUsed = 0;  // today's, before this call
  uint8_t StatusPage = 1;
};

// What CONFIG.RA may be made to say instead: where the log goes, and
// whether display files may run programs.
struct NodeConfig {
  std::string LogPath = "C:\\ra*n.log";
  bool DisplayFileCommands = false;
};

class RaNode : public NodeDirectory {
 public:
  static constexpr int Node = 3;

  // program: the door's binary; the node gets a link to it of the same name.
  RaNode(const NodeCaller& caller, const std::string& program);

  void Remove(const std::string& name) const;
  // CONFIG.RA written again with these settings.
  void WriteConfig(const NodeConfig& config) const;

  // EXITINFO.BBS as the BBS wrote it, before the door ran.
  const std::string& ExitInfoBefore() const { return exitInfo_; }
  std::string ExitInfo() const { return ReadFile("EXITINFO.BBS"); }
  // EXITINFO.BBS carries the time stamp of a write-back by the door (the
  // BBS left one no clock shows).
  bool ExitInfoWrittenBack() const;
  // The lines of the node's log, each without its CR LF.
  std::vector<std::string> LogLines() const;
  std::string LogName() const { return "RA" + std::to_string(Node) + ".LOG"; }
  std::string ActivityName() const { return "UserDoes." + std::to_string(Node); }

  // The door as the BBS starts it here: the node as the current directory,
  // started by the path of the link in it.
  std::unique_ptr<DoorProcess> Door() const;

 private:
  std::string link_;
  std::string exitInfo_;
};
