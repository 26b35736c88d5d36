#include "spine/line_choice.h"

#include <string>

#include "platform/line/terminal_owner.h"
#include "platform/line/descriptor_kind.h"
#include "platform/line/line_config.h"
#include "platform/base/run_error.h"
#include "platform/line/stdio_line.h"
#include "platform/line/tcp_connect.h"
#include "platform/pc/text_device.h"
#include "session/command_line.h"
#include "session/drop_file_fields.h"
#include "session/exit_codes.h"
#include "session/exit_info_fields.h"
#include "session/session.h"
#include "spine/drop_session.h"
#include "texts/log.h"
#include "util/strings.h"

namespace doorkit::internal {

namespace {

constexpr uint16_t FirstPort = 0;  // FOSSIL port 0 is COM1
constexpr int ConnectTimeoutMs = 10000;

// A connection someone handed the door on its standard streams: a socket,
// a pipe, or a terminal that is not the sysop's own (a host's pty, or one
// a launcher opened for the door).
bool IsHandedConnection(int fd) {
  switch (KindOf(fd)) {
    case DescriptorKind::Socket:
    case DescriptorKind::Pipe:
      return true;
    case DescriptorKind::Terminal:
      return !TerminalIsSysops(fd);
    default:
      return false;
  }
}

const char* KindName(DescriptorKind kind) {
  switch (kind) {
    case DescriptorKind::Socket:
      return "socket";
    case DescriptorKind::Terminal:
      return "terminal";
    case DescriptorKind::Pipe:
      return "pipe";
    default:
      return "descriptor";
  }
}

// A socket that reaches the door has had its telnet negotiated by the BBS
// already, or carries raw bytes (Synchronet's passthru, which doubles IAC
// itself): the door never starts negotiating on it, but answers and takes
// out what telnet arrives. -RAW leaves every byte alone, -TELNET makes the
// door negotiate. A pty or a pipe is raw.
void SetTelnet(LineConfig& line, DescriptorKind kind) {
  line.Telnet = !CommandLine.Raw && (CommandLine.Telnet || kind == DescriptorKind::Socket);
  // With no BBS, nobody has negotiated with the caller (socat, inetd and
  // systemd hand the connection over as it came): the door does.
  line.TelnetOffer = CommandLine.Telnet || DropSession.Standalone;
}

const char* TelnetName(const LineConfig& line) {
  if (!line.Telnet) return ", raw";
  return line.TelnetOffer ? ", telnet" : ", telnet not offered";
}

void UseLine(LineConfig line, DescriptorKind kind, const std::string& why) {
  SetTelnet(line, kind);
  ChooseLine(FirstPort, line);
  Session.ComPort = 1;
  std::string what = std::string(KindName(kind)) + " on descriptor " + IntToStr(line.Fd);
  if (line.OutFd >= 0 && line.OutFd != line.Fd) what += "/" + IntToStr(line.OutFd);
  WriteLog("Caller's line: " + what + TelnetName(line) + " (" + why + ")");
}

void UseDescriptor(int fd, const std::string& why) {
  LineConfig line;
  line.Type = LineConfig::Kind::Descriptor;
  line.Fd = fd;
  UseLine(line, KindOf(fd), why);
}

bool UseStandardStreams(const std::string& why) {
  if (!IsHandedConnection(0)) return false;
  const std::optional<LineConfig> line = StandardStreamsLine();
  if (!line) return false;
  UseLine(*line, KindOf(0), why);
  return true;
}

void MakeLocal(const std::string& why) {
  SetWord(ExitImage(), Xi::Baud, 0);
  WriteLog("Local session (" + why + ")");
}

[[noreturn]] void RefuseConnection(const std::string& text) {
  RefuseDropFile(DropFileError{DropBaseName(DropSession.File.Path), 2, IntToStr(DropSession.File.Handle), text}.Text());
}

// The host waits for its door to call: without that connection there is no
// caller to talk to, and the host is told by the exit code.
void UseConnectionTo(const HostAddress& address) {
  const std::string named = "-CONNECT " + address.Host + ":" + IntToStr(address.Port);
  const TcpConnection connection = ConnectTcp(address.Host, address.Port, ConnectTimeoutMs);
  if (connection.Fd < 0) {
    const std::string text = named + ": " + connection.Error;
    WriteLn(' ', static_cast<char>(254), ' ', text);
    WriteLog("Caller's line not opened: " + text);
    Halt(DoorExit::LineNotOpened);
  }
  UseDescriptor(connection.Fd, named);
}

void ChooseDropFileLine() {
  const DropFile& d = DropSession.File;
  if (CommandLine.Local) return MakeLocal("-L");
  // A host that runs the door on a pty of its own pumps the caller through
  // it, even where its drop file or its command line also names the
  // caller's socket: that socket is the host's to read.
  if (TerminalIsHostMade(0) && UseStandardStreams("the host's terminal")) return;
  if (d.Comm == DropComm::Telnet && d.Handle >= 0) {
    if (KindOf(d.Handle) != DescriptorKind::Socket) RefuseConnection("is not a socket the door was given");
    return UseDescriptor(d.Handle, "drop file socket");
  }
  if (CommandLine.AppendedSocket) return UseDescriptor(*CommandLine.AppendedSocket, "the socket the host appended");
  if (UseStandardStreams("standard input/output")) return;
  if (d.Comm == DropComm::Telnet) RefuseConnection("names no socket, and standard input/output is none");
  if (d.Comm == DropComm::Local) return MakeLocal(DropSession.Standalone ? "no BBS and no connection" : "drop file");
  if (d.Kind == DropKind::Door32) {
    if (!IsHandedConnection(d.Handle)) RefuseConnection("is not a serial line the door was given");
    return UseDescriptor(d.Handle, "drop file serial line");
  }
  WriteLog("Caller's line: COM" + IntToStr(Session.ComPort) + " as FOSSIL_COM" + IntToStr(Session.ComPort) +
           " names it");
}

}  // namespace

void ChooseCallerLine() {
  if (CommandLine.Connect) return UseConnectionTo(*CommandLine.Connect);
  if (CommandLine.Socket) return UseDescriptor(*CommandLine.Socket, "-SOCKET");
  // A Remote Access node keeps its FOSSIL_COM<n> as it always has.
  if (Session.HostState == HostDropFile) ChooseDropFileLine();
}

}  // namespace doorkit::internal
