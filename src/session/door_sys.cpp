// DOOR.SYS: the 52-line form, or the shorter one older hosts write, as
// long as it reaches the screen length on line 21.
#include <climits>

#include "platform/base/ascii_case.h"
#include "session/drop_file.h"
#include "session/drop_file_fields.h"

namespace doorkit::internal {

namespace {

constexpr size_t DoorSysNeeded = 21;
// Beyond DoorSysNeeded, so the alias is optional and needs its own size check before it is read.
constexpr size_t DoorSysAliasLine = 36;

}  // namespace

// Fields are checked in line order and the first bad one ends the parse. Lines that are not
// interpreted, such as 3 and 5 to 9, still stay in file.Lines and file.Text for the write-back.
DropFileResult ParseDoorSys(std::string_view text, const std::string& path) {
  DropFile file;
  file.Kind = DropKind::DoorSys;
  file.Path = path;
  file.Text = std::string(text);
  file.Lines = SplitDropLines(text);
  const auto& lines = file.Lines;
  if (lines.size() < DoorSysNeeded) return DropMissingLine(path, lines.size(), DoorSysNeeded);
  // Takes the same 1-based number the refusals print; the size check above makes 1 to 21 valid.
  auto line = [&](int n) -> const std::string& { return lines[n - 1]; };

  const auto port = DropComPort(line(1));
  if (!port) return DropRefusal(path, 1, line(1), "is not a port (COM0: local, COM1: ...)");
  file.ComPort = *port;
  file.Comm = *port == 0 ? DropComm::Local : DropComm::Serial;

  const auto baud = DropNumber(line(2));
  if (!baud) return DropRefusal(path, 2, line(2), "is not a number");
  file.Baud = static_cast<uint32_t>(DropClamp(*baud, 0, UINT32_MAX));

  const auto node = DropNumber(line(4));
  if (!node || *node < 1 || *node > 255) return DropRefusal(path, 4, line(4), "is not a node number (1-255)");
  file.Node = static_cast<uint16_t>(*node);

  file.RealName = line(10);
  file.Location = line(11);

  const auto security = DropNumber(line(15));
  if (!security) return DropRefusal(path, 15, line(15), "is not a number");
  // Clamping has to come before the cast: 70000 becomes 65535, where the cast alone would wrap it
  // to 4464.
  file.Security = static_cast<uint16_t>(DropClamp(*security, 0, 65535));

  // The seconds are the finer count; the minutes stand in when a host
  // leaves the seconds out or at 0.
  const auto seconds = DropNumber(line(18));
  if (seconds && *seconds > 0) {
    // Rounded down to whole minutes, then raised to at least 1: 3599 seconds give 59, 45 seconds
    // give 1.
    file.MinutesLeft = static_cast<uint16_t>(DropClamp(*seconds / 60, 1, 1440));
  } else {
    const auto minutes = DropNumber(line(19));
    if (!minutes) return DropRefusal(path, 19, line(19), "is not a number");
    file.MinutesLeft = static_cast<uint16_t>(DropClamp(*minutes, 1, 1440));
  }

  const std::string& graphics = line(20);
  if (EqualsIgnoringCase(graphics, "GR"))
    file.Graphics = DropGraphics::Ansi;
  else if (EqualsIgnoringCase(graphics, "NG") || EqualsIgnoringCase(graphics, "7E"))
    file.Graphics = DropGraphics::Ascii;
  else
    return DropRefusal(path, 20, graphics, "is not a graphics mode (GR, NG, 7E)");

  const auto length = DropNumber(line(21));
  if (!length) return DropRefusal(path, 21, line(21), "is not a number");
  // A number out of range is adjusted, not refused: 0 becomes 10 and 132 becomes 100.
  file.ScreenLength = static_cast<uint16_t>(DropClamp(*length, 10, 100));

  if (lines.size() >= DoorSysAliasLine) file.Alias = line(DoorSysAliasLine);
  return DropAccepted(std::move(file));
}

}  // namespace doorkit::internal
