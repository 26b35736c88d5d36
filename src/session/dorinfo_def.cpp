// DORINFOx.DEF: thirteen lines, the node in the file's name.
#include "platform/base/ascii_case.h"
#include "session/drop_file.h"
#include "session/drop_file_fields.h"

namespace doorkit::internal {

namespace {

// The thirteenth line is always -1 and carries nothing, so a host that
// leaves it out is not refused.
constexpr size_t DorInfoNeeded = 12;

std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  const size_t last = text.find_last_not_of(" \t");
  return first == std::string::npos ? "" : text.substr(first, last - first + 1);
}

// A host that knows a caller by one word only (ENiGMA½) gives it as both
// the first and the last name: the caller is still that one word.
std::string CallerName(const std::string& firstLine, const std::string& lastLine) {
  const std::string first = Trimmed(firstLine), last = Trimmed(lastLine);
  if (last.empty() || EqualsIgnoringCase(first, last)) return first;
  if (first.empty()) return last;
  return first + " " + last;
}

}  // namespace

uint16_t DorInfoNode(std::string_view fileName) {
  const std::string name = DropBaseName(fileName);
  if (EqualsIgnoringCase(name, "DORINFO.DEF")) return 1;
  if (name.size() != 12 || !StartsWithIgnoringCase(name, "DORINFO") || !EndsWithIgnoringCase(name, ".DEF")) return 0;
  const char x = AsciiUpper(name[7]);
  if (x >= '1' && x <= '9') return static_cast<uint16_t>(x - '0');
  if (x == '0') return 10;
  if (x >= 'A' && x <= 'Z') return static_cast<uint16_t>(x - 'A' + 11);
  return 0;
}

DropFileResult ParseDorInfo(std::string_view text, const std::string& path) {
  DropFile file;
  file.Kind = DropKind::DorInfo;
  file.Path = path;
  file.Text = std::string(text);
  file.Lines = SplitDropLines(text);
  const auto& lines = file.Lines;
  if (lines.size() < DorInfoNeeded) return DropMissingLine(path, lines.size(), DorInfoNeeded);
  auto line = [&](int n) -> const std::string& { return lines[n - 1]; };

  file.BbsName = line(1);
  const auto port = DropComPort(line(4));
  if (!port) return DropRefusal(path, 4, line(4), "is not a port (COM0 local, COM1 ...)");
  file.ComPort = *port;
  file.Comm = *port == 0 ? DropComm::Local : DropComm::Serial;

  // "38400 BAUD,N,8,1"; a local call has no line speed whatever it says.
  if (*port != 0) {
    const auto baud = DropLeadingNumber(line(5));
    if (!baud) return DropRefusal(path, 5, line(5), "does not start with a baud rate");
    file.Baud = static_cast<uint32_t>(DropClamp(*baud, 0, UINT32_MAX));
  }

  file.RealName = CallerName(line(7), line(8));
  file.Location = line(9);

  // 2 is AVATAR to QuickBBS and Remote Access but ANSI colour to RBBS and
  // the hosts that follow it (ENiGMA½ writes it for an ANSI caller). An
  // AVATAR terminal understands ANSI; an ANSI one shows AVATAR as garbage.
  const auto graphics = DropNumber(line(10));
  if (!graphics || *graphics < 0 || *graphics > 2)
    return DropRefusal(path, 10, line(10), "is not a graphics mode (0 plain, 1 or 2 ANSI)");
  file.Graphics = *graphics == 0 ? DropGraphics::Ascii : DropGraphics::Ansi;

  const auto security = DropNumber(line(11));
  if (!security) return DropRefusal(path, 11, line(11), "is not a number");
  file.Security = static_cast<uint16_t>(DropClamp(*security, 0, 65535));

  const auto minutes = DropNumber(line(12));
  if (!minutes) return DropRefusal(path, 12, line(12), "is not a number");
  file.MinutesLeft = static_cast<uint16_t>(DropClamp(*minutes, 1, 1440));

  // A name that gives no node (a copy under another name) is node 1.
  const uint16_t node = DorInfoNode(path);
  file.Node = node == 0 ? 1 : node;
  return DropAccepted(std::move(file));
}

}  // namespace doorkit::internal
