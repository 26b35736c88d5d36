// DOOR32.SYS: eleven lines, the connection first.
#include <climits>

#include "platform/base/ascii_case.h"
#include "session/drop_file.h"
#include "session/drop_file_fields.h"

namespace doorkit::internal {

namespace {

constexpr size_t Door32Lines = 11;

}  // namespace

DropFileResult ParseDoor32(std::string_view text, const std::string& path) {
  DropFile file;
  file.Kind = DropKind::Door32;
  file.Path = path;
  file.Text = std::string(text);
  file.Lines = SplitDropLines(text);
  const auto& lines = file.Lines;
  if (lines.size() < Door32Lines) return DropMissingLine(path, lines.size(), Door32Lines);
  auto line = [&](int n) -> const std::string& { return lines[n - 1]; };

  const auto comm = DropNumber(line(1));
  if (!comm || *comm < 0 || *comm > 2)
    return DropRefusal(path, 1, line(1), "is not a comm type (0 local, 1 serial, 2 telnet)");
  file.Comm = static_cast<DropComm>(*comm);

  // Hosts write -1 for "none" (a stdio door); any other negative means the
  // same, as no descriptor is negative.
  const auto handle = DropNumber(line(2));
  if (!handle || *handle > INT_MAX || *handle < INT_MIN) return DropRefusal(path, 2, line(2), "is not a descriptor number");
  file.Handle = *handle < 0 ? -1 : static_cast<int>(*handle);

  const auto baud = DropNumber(line(3));
  if (!baud) return DropRefusal(path, 3, line(3), "is not a number");
  file.Baud = static_cast<uint32_t>(DropClamp(*baud, 0, UINT32_MAX));

  file.BbsName = line(4);
  // The record number only identifies the caller to the host; a text there
  // leaves it unknown rather than refusing the call.
  file.UserRecord = static_cast<int32_t>(DropClamp(DropNumber(line(5)).value_or(0), 0, INT32_MAX));
  file.RealName = line(6);
  file.Alias = line(7);

  const auto security = DropNumber(line(8));
  if (!security) return DropRefusal(path, 8, line(8), "is not a number");
  file.Security = static_cast<uint16_t>(DropClamp(*security, 0, 65535));

  auto left = DropNumber(line(9));
  if (!left) return DropRefusal(path, 9, line(9), "is not a number");
  // WWIV writes seconds where the others write minutes.
  if (ContainsIgnoringCase(file.BbsName, "WWIV")) *left /= 60;
  file.MinutesLeft = static_cast<uint16_t>(DropClamp(*left, 1, 1440));

  // RIP and Max graphics terminals all speak ANSI.
  const auto emulation = DropNumber(line(10));
  if (!emulation || *emulation < 0 || *emulation > 4)
    return DropRefusal(path, 10, line(10), "is not an emulation (0 ASCII, 1 ANSI, 2 AVATAR, 3 RIP, 4 Max)");
  file.Graphics = *emulation == 0 ? DropGraphics::Ascii : *emulation == 2 ? DropGraphics::Avatar : DropGraphics::Ansi;

  const auto node = DropNumber(line(11));
  if (!node || *node < 1 || *node > 255) return DropRefusal(path, 11, line(11), "is not a node number (1-255)");
  file.Node = static_cast<uint16_t>(*node);
  return DropAccepted(std::move(file));
}

}  // namespace doorkit::internal
