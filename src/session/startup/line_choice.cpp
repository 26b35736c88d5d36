/*
 * Binds the caller's descriptor to the first FOSSIL port or marks the session local.
 * ChooseCallerLine takes the command line's socket first and hands a drop-file session to
 * ChooseDropFileLine; accepted descriptors end in UseLine, which settles telnet or raw, while
 * MakeLocal clears the baud rate. The choice must come after the drop file has filled the session
 * record and before the FOSSIL starts, since DoorStartup reads the baud rate in between.
 */
#include "session/startup/line_choice.h"

#include <string>

#include "platform/descriptor_kind.h"
#include "platform/line_config.h"
#include "platform/stdio_line.h"
#include "session/command_line.h"
#include "session/drop_file_fields.h"
#include "session/exit_info_fields.h"
#include "session/session.h"
#include "session/startup/drop_session.h"
#include "texts/log.h"
#include "util/strings.h"

namespace {

constexpr uint16_t FirstPort = 0;  // FOSSIL port 0 is COM1

bool IsConnection(DescriptorKind kind) {
  return kind == DescriptorKind::Socket || kind == DescriptorKind::Terminal || kind == DescriptorKind::Pipe;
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

// A socket speaks telnet unless the host said it carries raw bytes; a pty
// or a pipe is always raw.
void UseLine(LineConfig line, DescriptorKind kind, const std::string& why) {
  line.Telnet = kind == DescriptorKind::Socket && !CommandLine.Raw;
  ChooseLine(FirstPort, line);
  // FOSSIL ports count from 0 and Session.ComPort from 1, so this is the port bound above; a port
  // number from the drop file is overridden.
  Session.ComPort = 1;
  std::string what = std::string(KindName(kind)) + " on descriptor " + IntToStr(line.Fd);
  if (line.OutFd >= 0 && line.OutFd != line.Fd) what += "/" + IntToStr(line.OutFd);
  WriteLog("Caller's line: " + what + (line.Telnet ? ", telnet" : ", raw") + " (" + why + ")");
}

void UseDescriptor(int fd, const std::string& why) {
  LineConfig line;
  line.Type = LineConfig::Kind::Descriptor;
  line.Fd = fd;
  UseLine(line, KindOf(fd), why);
}

bool UseStandardStreams(const std::string& why) {
  const DescriptorKind kind = KindOf(0);
  // Standard input that is none of the three kinds, such as a redirected file, is not taken for a
  // caller, and the choice goes on.
  if (!IsConnection(kind)) return false;
  const std::optional<LineConfig> line = StandardStreamsLine();
  if (!line) return false;
  UseLine(*line, kind, why);
  return true;
}

void MakeLocal(const std::string& why) {
  // DoorStartup sets Session.LocalMode from a zero baud rate after the choice, and
  // LoadDropFileSession has stored a nonzero one even for a host that says "local".
  SetWord(ExitImage(), Xi::Baud, 0);
  WriteLog("Local session (" + why + ")");
}

[[noreturn]] void RefuseConnection(const std::string& text) {
  RefuseDropFile(DropFileError{DropBaseName(DropSession.File.Path), 2, IntToStr(DropSession.File.Handle), text}.Text());
}

void ChooseDropFileLine() {
  const DropFile& d = DropSession.File;
  if (CommandLine.Local) return MakeLocal("-L");
  if (d.Comm == DropComm::Telnet && d.Handle >= 0) {
    if (KindOf(d.Handle) != DescriptorKind::Socket) RefuseConnection("is not a socket the door was given");
    return UseDescriptor(d.Handle, "drop file socket");
  }
  // A telnet drop file with a negative handle gets here too, and is refused only when the standard
  // streams carry no connection.
  if (UseStandardStreams("standard input/output")) return;
  if (d.Comm == DropComm::Telnet) RefuseConnection("names no socket, and standard input/output is none");
  if (d.Comm == DropComm::Local) return MakeLocal("drop file");
  if (d.Kind == DropKind::Door32) {
    if (!IsConnection(KindOf(d.Handle))) RefuseConnection("is not a serial line the door was given");
    return UseDescriptor(d.Handle, "drop file serial line");
  }
  WriteLog("Caller's line: COM" + IntToStr(Session.ComPort) + " as FOSSIL_COM" + IntToStr(Session.ComPort) +
           " names it");
}

}  // namespace

void ChooseCallerLine() {
  if (CommandLine.Socket) return UseDescriptor(*CommandLine.Socket, "-SOCKET");
  // A Remote Access node keeps its FOSSIL_COM<n> as it always has.
  if (Session.HostState == HostDropFile) ChooseDropFileLine();
}
