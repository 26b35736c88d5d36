#pragma once
// A Remote Access system of many nodes in one temporary directory: the
// system directory (CONFIG.RA, MODEM.RA, the language, one USERON.BBS with
// a record per node, one log RA.LOG, one result file) mapped as C:\ and
// found through RA, and a directory per node with the caller's
// EXITINFO.BBS and DORINFO1.DEF, the quiz file, and the door linked in.
// The quiz screen runs a program, so each node writes its USERON.BBS record.
#include <memory>
#include <string>
#include <vector>

#include "support/door_process.h"

class NodesSystem {
 public:
  explicit NodesSystem(int nodes);
  ~NodesSystem();
  NodesSystem(const NodesSystem&) = delete;
  NodesSystem& operator=(const NodesSystem&) = delete;

  int Nodes() const { return nodes_; }
  const std::string& SystemDir() const { return dir_; }
  std::string NodeDir(int node) const;
  std::string Read(const std::string& path) const;  // relative to the system directory
  void Write(const std::string& path, const std::string& bytes) const;

  // What the BBS left for node n (1 to Nodes()).
  std::string CallerName(int node) const;
  std::string Handle(int node) const;
  const std::string& ExitInfoBefore(int node) const { return exitInfo_[static_cast<size_t>(node - 1)]; }
  const std::string& UserOnBefore() const { return userOn_; }
  // The caller's USERON.BBS record once the door has written it.
  std::string UserOnAfter(int node) const;

  // The door started as the BBS starts it on node n.
  std::unique_ptr<DoorProcess> Door(int node) const;

 private:
  int nodes_;
  std::string dir_;
  std::vector<std::string> exitInfo_;
  std::string userOn_;
};

// The lines of a file of CR LF lines, without them; a last line without its
// CR LF comes last as it is.
std::vector<std::string> SplitLines(const std::string& text);
