#pragma once
// The door's command line, in the spellings sysops already type for door
// kits. With no arguments nothing is set and the door behaves as it always
// has. Letter case of the options does not matter; "-D x" and "-Dx" and
// "/D x" are the same.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace doorkit::internal {

// Whether the caller's line speaks UTF-8: never, always, or as the
// terminal answers when asked at start-up.
enum class Utf8Choice : uint8_t { Off, On, Auto };
// "on", "off", "auto" in any letter case; nothing for any other word.
std::optional<Utf8Choice> ParseUtf8Choice(std::string_view word);

// Where -CONNECT reaches the host: a name or an address, and a port.
struct HostAddress {
  std::string Host;
  uint16_t Port = 0;
  bool operator==(const HostAddress&) const = default;
};

struct DoorCommandLine {
  std::string DropPath;          // -D: a drop file or its directory
  std::optional<uint16_t> Node;  // -N, or the first bare number
  // The node came as a bare number, as Magicka and Talisman append it: the
  // drop file may then be in node<N>/ below the working directory.
  bool NodeAppended = false;
  std::optional<int> Socket;     // -SOCKET / -HANDLE: an inherited descriptor
  // The second bare number, the socket Magicka appends. A host that also
  // runs the door on a pty of its own pumps that socket itself, so it
  // names the caller's line only where there is no such pty.
  std::optional<int> AppendedSocket;
  std::optional<HostAddress> Connect;  // -CONNECT host:port: the door calls the host
  bool Raw = false;              // -RAW: the socket carries raw bytes, not telnet
  bool Telnet = false;           // -TELNET: the door negotiates telnet itself
  bool Local = false;            // -L: the sysop is the caller
  // -STANDALONE: no BBS behind the door; every call a new caller of its own
  // (-NAME, else a guest) with the time -TIMELEFT gives, nothing read from a
  // host and nothing handed back.
  bool Standalone = false;
  std::string Name;              // -NAME: the caller's name (standalone)
  std::optional<uint16_t> TimeLeft;  // -TIMELEFT minutes
  std::string LogPath;           // -LOG: the log file
  std::string DataPath;          // -DATA: the door's directory shared by all nodes
  bool Help = false;             // --help, -?, /?
  bool Version = false;          // --version, -V
  std::optional<Utf8Choice> Utf8;  // -UTF8; unset, DOOR_UTF8 decides
};

struct CommandLineResult {
  DoorCommandLine Options;
  std::string Error;  // empty when the line was understood
};

CommandLineResult ParseCommandLine(const std::vector<std::string>& args);
// The usage text --help and a wrong option print.
std::string CommandLineUsage(const std::string& program);

// Set by the entry point before the door starts.
extern DoorCommandLine CommandLine;

}  // namespace doorkit::internal
