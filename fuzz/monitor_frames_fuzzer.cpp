// Arbitrary bytes on the monitor socket, read as the door reads a monitor's
// frames or as doormon reads the door's. Whatever arrives, the reader hands
// out only frames within their type's bound, and every payload its decoder
// takes reads back to the very same bytes when encoded again; a Screen
// frame put into a screen stays inside its 80 x 25 cells.
//
// Input: a byte choosing the side (bit 0: the monitor reads the door's
// frames), a byte giving the size of the pieces the rest arrives in, then
// the bytes.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "platform/monitor/monitor_client.h"
#include "platform/monitor/monitor_protocol.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

std::string PayloadOf(const std::string& frame) { return frame.substr(MonitorHeaderBytes); }
std::string Text(const std::vector<uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

void Examine(const MonitorFrame& f, MonitorFrameReader::Side side) {
  const int bound = MonitorMaxPayload(f.Type, side);
  Check(bound >= 0 && f.Payload.size() <= static_cast<size_t>(bound));
  const std::string payload = Text(f.Payload);
  switch (f.Type) {
    case MonitorFrameType::Hello:
      if (const auto h = DecodeHello(f.Payload)) Check(PayloadOf(EncodeHello(*h)) == payload);
      break;
    case MonitorFrameType::Role:
      if (const auto r = DecodeRole(f.Payload)) Check(PayloadOf(EncodeRole(*r)) == payload);
      break;
    case MonitorFrameType::Screen:
      if (const auto s = DecodeScreen(f.Payload)) {
        Check(PayloadOf(EncodeScreen(*s)) == payload);
        static LocalScreen screen;
        ApplyMonitorScreen(*s, screen);
        Check(screen.CurX >= 1 && screen.CurX <= ScreenCols && screen.CurY >= 1 && screen.CurY <= ScreenRows);
      }
      break;
    case MonitorFrameType::Attach:
      if (const auto a = DecodeAttach(f.Payload)) Check(PayloadOf(EncodeAttach(*a)) == payload);
      break;
    case MonitorFrameType::Keys:
      if (const auto k = DecodeKeys(f.Payload)) Check(PayloadOf(EncodeKeys(*k)) == payload);
      break;
    case MonitorFrameType::End:
    case MonitorFrameType::Detach:
      Check(f.Payload.empty());
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const auto side = (data[0] & 1) ? MonitorFrameReader::Side::Monitor : MonitorFrameReader::Side::Door;
  const size_t piece = data[1] == 0 ? 1 : data[1];
  MonitorFrameReader reader(side);
  const std::span<const uint8_t> rest(data + 2, size - 2);
  for (size_t at = 0; at < rest.size(); at += piece) {
    reader.Append(rest.subspan(at, std::min(piece, rest.size() - at)));
    while (const auto f = reader.Next()) Examine(*f, side);
    if (reader.Failed()) break;
  }
  return 0;
}
