/*
 * Turns the monitor's messages into bytes and back. Each frame is a header with type, zero byte
 * and 16-bit length, followed by its payload. The Encode functions build whole frames for sending;
 * on the other end MonitorFrameReader gathers bytes in any portions, checks each header against
 * Bounds and gives out frames whose payloads the matching Decode function then checks and unpacks.
 * Multi-byte numbers go low byte first. A Decode function returns nothing for a payload that
 * breaks its layout, never a partly filled result.
 */
#include "platform/monitor/monitor_protocol.h"

#include <algorithm>

namespace doorkit::internal {

namespace {

// Names longer than this are cut: the host's own fields are shorter.
constexpr size_t MaxNameBytes = 64;
// At two bytes a key, a full Keys frame has a payload of 256 bytes.
constexpr size_t MaxKeysPerFrame = 128;

// The payload sizes allowed for one frame type, and the side that may receive it.
struct TypeBound {
  MonitorFrameType Type;
  MonitorFrameReader::Side Reader;
  int MinPayload, MaxPayload;
};
// The smallest Hello is 8 bytes: version, role, two words and the length bytes of two empty names.
// The smallest Screen is 6: two for the cursor and four for the bells. A change to a payload's
// layout must be matched here, or the reader refuses the frame.
constexpr TypeBound Bounds[] = {
    {MonitorFrameType::Hello, MonitorFrameReader::Side::Monitor, 8,
     8 + 2 * static_cast<int>(MaxNameBytes) + 1 + static_cast<int>(MonitorMaxPlaceBytes)},
    {MonitorFrameType::Role, MonitorFrameReader::Side::Monitor, 1, 1},
    {MonitorFrameType::Screen, MonitorFrameReader::Side::Monitor, 6,
     static_cast<int>(MonitorScreenFrameBytes(ScreenRows) - MonitorHeaderBytes)},
    {MonitorFrameType::End, MonitorFrameReader::Side::Monitor, 0, 0},
    {MonitorFrameType::Attach, MonitorFrameReader::Side::Door, 2, 2},
    {MonitorFrameType::Keys, MonitorFrameReader::Side::Door, 2, 2 * static_cast<int>(MaxKeysPerFrame)},
    {MonitorFrameType::Detach, MonitorFrameReader::Side::Door, 0, 0},
};

// The side must match as well as the type, so a door that receives a Screen frame finds no bound
// and the reader fails.
const TypeBound* BoundFor(uint8_t type, MonitorFrameReader::Side side) {
  for (const TypeBound& b : Bounds)
    if (static_cast<uint8_t>(b.Type) == type && b.Reader == side) return &b;
  return nullptr;
}

// The length has 16 bits, so the payload must stay below 65536 bytes; 256 bytes are written as 0
// and then 1.
std::string Frame(MonitorFrameType type, const std::string& payload) {
  std::string out;
  out.reserve(MonitorHeaderBytes + payload.size());
  out += static_cast<char>(type);
  out += '\0';
  out += static_cast<char>(payload.size() & 0xFF);
  out += static_cast<char>(payload.size() >> 8);
  out += payload;
  return out;
}

void PutWord(std::string& out, uint16_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>(v >> 8);
}

void PutName(std::string& out, const std::string& name) {
  // A name of 70 bytes is sent as the length 64 and its first 64 bytes; the cut counts bytes, not
  // characters.
  const size_t n = std::min(name.size(), MaxNameBytes);
  out += static_cast<char>(n);
  out.append(name, 0, n);
}

// A path too long keeps its end, which tells the doors apart.
void PutPlace(std::string& out, const std::string& place) {
  std::string kept = place;
  // The three dots count towards the limit, so a shortened path is exactly MonitorMaxPlaceBytes
  // long.
  if (kept.size() > MonitorMaxPlaceBytes) kept = "..." + place.substr(place.size() - (MonitorMaxPlaceBytes - 3));
  out += static_cast<char>(kept.size());
  out += kept;
}

// Does no bounds check: the caller must know that at + 1 lies inside p. The bytes 0x2C, 0x01 give
// 300.
uint16_t Word(std::span<const uint8_t> p, size_t at) { return static_cast<uint16_t>(p[at] | (p[at + 1] << 8)); }

// A length-prefixed text of at most `most` bytes at `at`; moves `at` past it.
std::optional<std::string> Name(std::span<const uint8_t> p, size_t& at, size_t most = MaxNameBytes) {
  // Both the length byte and the text it announces must lie inside the payload, since the length
  // comes from the other end.
  if (at >= p.size()) return std::nullopt;
  const size_t n = p[at++];
  if (n > most || at + n > p.size()) return std::nullopt;
  std::string s(p.begin() + static_cast<std::ptrdiff_t>(at), p.begin() + static_cast<std::ptrdiff_t>(at + n));
  at += n;
  return s;
}

}  // namespace

// Gives -1 for a type that this side does not receive.
int MonitorMaxPayload(MonitorFrameType type, MonitorFrameReader::Side side) {
  const TypeBound* b = BoundFor(static_cast<uint8_t>(type), side);
  return b ? b->MaxPayload : -1;
}

void MonitorFrameReader::Append(std::span<const uint8_t> bytes) {
  if (failed_) return;
  held_.insert(held_.end(), bytes.begin(), bytes.end());
}

// Gives one frame per call, so the caller repeats it until nothing comes. Nothing means either
// that more bytes are needed or that the stream is broken; Failed() tells which.
std::optional<MonitorFrame> MonitorFrameReader::Next() {
  if (failed_ || held_.size() < MonitorHeaderBytes) return std::nullopt;
  const TypeBound* bound = BoundFor(held_[0], side_);
  const int length = held_[2] | (held_[3] << 8);
  // Judged as soon as the header is there, so a bad length is refused without waiting for its
  // payload. The failure is lasting, because after a bad header the start of the next frame cannot
  // be known.
  if (!bound || held_[1] != 0 || length < bound->MinPayload || length > bound->MaxPayload) {
    failed_ = true;
    held_.clear();
    return std::nullopt;
  }
  const size_t whole = MonitorHeaderBytes + static_cast<size_t>(length);
  // An incomplete frame stays in held_: an Attach needs 4 + 2 bytes, so with 5 held the call waits
  // for the sixth.
  if (held_.size() < whole) return std::nullopt;
  MonitorFrame f;
  f.Type = bound->Type;
  f.Payload.assign(held_.begin() + MonitorHeaderBytes, held_.begin() + static_cast<std::ptrdiff_t>(whole));
  held_.erase(held_.begin(), held_.begin() + static_cast<std::ptrdiff_t>(whole));
  return f;
}

std::string EncodeHello(const MonitorHello& h) {
  std::string p;
  p += static_cast<char>(h.Version);
  p += static_cast<char>(h.Role);
  // Clamped rather than wrapped by the cast: -1 is sent as 0 and 70000 as 65535.
  PutWord(p, static_cast<uint16_t>(std::clamp(h.Info.Node, 0, 0xFFFF)));
  PutWord(p, static_cast<uint16_t>(std::clamp(h.Info.MinutesLeft, 0, 0xFFFF)));
  PutName(p, h.Info.Caller);
  PutName(p, h.Info.Door);
  // The first version's Hello ends after the two names, and DecodeHello refuses bytes left over.
  if (h.Version != MonitorFirstVersion) PutPlace(p, h.Info.Place);
  return Frame(MonitorFrameType::Hello, p);
}

std::string EncodeRole(MonitorRole role) {
  return Frame(MonitorFrameType::Role, std::string(1, static_cast<char>(role)));
}

std::string EncodeScreen(const MonitorScreen& s) {
  std::string p;
  p.reserve(6 + s.Rows.size() * (1 + 2 * ScreenCols));
  p += static_cast<char>(s.CurX);
  p += static_cast<char>(s.CurY);
  for (int shift = 0; shift < 32; shift += 8) p += static_cast<char>((s.Bells >> shift) & 0xFF);
  for (size_t r = 0; r < s.Rows.size(); ++r) {
    p += static_cast<char>(s.Rows[r]);
    for (int col = 0; col < ScreenCols; ++col) {
      // Cells is packed by position in Rows, not by screen row: with Rows 3 and 7, row 7's cells
      // start at ScreenCols. It must hold ScreenCols cells for each entry in Rows.
      const Cell& c = s.Cells[r * ScreenCols + static_cast<size_t>(col)];
      p += static_cast<char>(c.Ch);
      p += static_cast<char>(c.Attr);
    }
  }
  return Frame(MonitorFrameType::Screen, p);
}

std::string EncodeEnd() { return Frame(MonitorFrameType::End, ""); }

std::string EncodeAttach(const MonitorAttach& a) {
  std::string p;
  p += static_cast<char>(a.Version);
  p += static_cast<char>(a.Interactive ? 1 : 0);
  return Frame(MonitorFrameType::Attach, p);
}

std::string EncodeKeys(std::span<const BiosKey> keys) {
  std::string p;
  // Keys past the first 128 are not encoded, so a caller with more must split them. An empty span
  // makes a frame that the reader refuses, as Keys needs at least one key.
  for (const BiosKey& k : keys.first(std::min(keys.size(), MaxKeysPerFrame))) {
    p += static_cast<char>(k.Ch);
    p += static_cast<char>(k.Scan);
  }
  return Frame(MonitorFrameType::Keys, p);
}

std::string EncodeDetach() { return Frame(MonitorFrameType::Detach, ""); }

std::optional<MonitorHello> DecodeHello(std::span<const uint8_t> p) {
  // Covers the fixed fields read below without further checks; the names check their own bounds.
  if (p.size() < 8) return std::nullopt;
  MonitorHello h;
  h.Version = p[0];
  if (p[1] > static_cast<uint8_t>(MonitorRole::Watches)) return std::nullopt;
  h.Role = static_cast<MonitorRole>(p[1]);
  h.Info.Node = Word(p, 2);
  h.Info.MinutesLeft = Word(p, 4);
  size_t at = 6;
  auto caller = Name(p, at);
  if (!caller) return std::nullopt;
  auto door = Name(p, at);
  if (!door) return std::nullopt;
  if (h.Version != MonitorFirstVersion) {
    auto place = Name(p, at, MonitorMaxPlaceBytes);
    if (!place) return std::nullopt;
    h.Info.Place = *place;
  }
  // Bytes left after the last field mean that the layout does not fit the version, so the whole
  // Hello is refused.
  if (at != p.size()) return std::nullopt;
  h.Info.Caller = *caller;
  h.Info.Door = *door;
  return h;
}

std::optional<MonitorRole> DecodeRole(std::span<const uint8_t> p) {
  // Zero is refused here, although DecodeHello accepts it as a role.
  if (p.size() != 1 || p[0] == 0 || p[0] > static_cast<uint8_t>(MonitorRole::Watches)) return std::nullopt;
  return static_cast<MonitorRole>(p[0]);
}

std::optional<MonitorScreen> DecodeScreen(std::span<const uint8_t> p) {
  constexpr size_t RowBytes = 1 + 2 * ScreenCols;
  // Six bytes alone are valid: a frame without rows carries just a moved cursor or new bells.
  if (p.size() < 6 || (p.size() - 6) % RowBytes != 0) return std::nullopt;
  MonitorScreen s;
  s.CurX = p[0];
  s.CurY = p[1];
  // The cursor counts from 1, while the row indexes below count from 0.
  if (s.CurX < 1 || s.CurX > ScreenCols || s.CurY < 1 || s.CurY > ScreenRows) return std::nullopt;
  s.Bells = static_cast<uint32_t>(p[2]) | (static_cast<uint32_t>(p[3]) << 8) | (static_cast<uint32_t>(p[4]) << 16) |
            (static_cast<uint32_t>(p[5]) << 24);
  const size_t rows = (p.size() - 6) / RowBytes;
  if (rows > static_cast<size_t>(ScreenRows)) return std::nullopt;
  for (size_t r = 0; r < rows; ++r) {
    const size_t at = 6 + r * RowBytes;
    const uint8_t index = p[at];
    // Each row once, top to bottom.
    if (index >= ScreenRows || (!s.Rows.empty() && index <= s.Rows.back())) return std::nullopt;
    s.Rows.push_back(index);
    for (int col = 0; col < ScreenCols; ++col)
      s.Cells.push_back(Cell{p[at + 1 + 2 * static_cast<size_t>(col)], p[at + 2 + 2 * static_cast<size_t>(col)]});
  }
  return s;
}

std::optional<MonitorAttach> DecodeAttach(std::span<const uint8_t> p) {
  // The version is passed on unjudged, so the caller has to decide whether it can serve it.
  if (p.size() != 2 || p[1] > 1) return std::nullopt;
  return MonitorAttach{p[0], p[1] == 1};
}

std::optional<std::vector<BiosKey>> DecodeKeys(std::span<const uint8_t> p) {
  // Each key is a character byte and then a scan byte, so an odd size is malformed; 4 bytes give 2
  // keys.
  if (p.empty() || p.size() % 2 != 0 || p.size() > 2 * MaxKeysPerFrame) return std::nullopt;
  std::vector<BiosKey> keys;
  for (size_t i = 0; i < p.size(); i += 2) keys.push_back(BiosKey{p[i], p[i + 1]});
  return keys;
}

}  // namespace doorkit::internal
