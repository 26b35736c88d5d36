#pragma once
// DOOR32.SYS as a BBS writes it for a call: eleven lines, the caller's
// line first (comm type and the socket's descriptor number), the caller
// and their time after it.
#include <string>

namespace doorkit::testing {

struct Door32Fields {
  int CommType = 2;  // 0 local or standard input and output, 2 telnet (a socket)
  int Socket = 3;    // the descriptor the door inherits the caller's socket on
  int Baud = 38400;
  std::string BbsName = "Test BBS";
  int UserRecord = 7;
  std::string RealName = "John Smith";
  std::string Alias = "John";
  int Security = 100;
  int TimeLeft = 60;  // minutes, or seconds from a host that writes those
  int Emulation = 1;  // 0 plain, 1 ANSI
  int Node = 1;
};

// The file's text, each line ended by lineEnd (some hosts end them with LF alone).
std::string Door32Text(const Door32Fields& fields, const std::string& lineEnd = "\r\n");

}  // namespace doorkit::testing
