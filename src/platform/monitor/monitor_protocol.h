#pragma once
// The node monitor's messages, as they cross the door's monitor socket:
// frames of a type byte, a reserved zero byte, a little-endian 16-bit
// length and that many bytes of payload. Reading and writing them touches
// no descriptor, so every malformed frame can be tried in a table.
//
//   door -> monitor: Hello, Role, Screen, End
//   monitor -> door: Attach (first and once), Keys, Detach
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/pc/keyboard.h"
#include "platform/pc/screen.h"

namespace doorkit::internal {

// Version 2 added where the door runs to the Hello. A door takes attaches
// of its own version only; a monitor speaks version 1 to an older door's
// socket (named node<N>, without the process), whose Hello has no place.
constexpr uint8_t MonitorProtocolVersion = 2;
constexpr uint8_t MonitorFirstVersion = 1;
constexpr size_t MonitorHeaderBytes = 4;

enum class MonitorFrameType : uint8_t {
  Hello = 1,
  Role = 2,
  Screen = 3,
  End = 4,
  Attach = 16,
  Keys = 17,
  Detach = 18,
};

enum class MonitorRole : uint8_t { Lists = 0, Drives = 1, Watches = 2 };

struct MonitorFrame {
  MonitorFrameType Type{};
  std::vector<uint8_t> Payload;
};

// Collects bytes as they arrive and hands out whole frames. A header that
// is malformed, a type the reader does not take or a length beyond its
// bound makes it fail for good: the connection is then closed.
class MonitorFrameReader {
 public:
  // Which side it reads for: the door reads the monitor's frames, the
  // monitor the door's.
  enum class Side { Door, Monitor };
  explicit MonitorFrameReader(Side side) : side_(side) {}
  void Append(std::span<const uint8_t> bytes);
  // The next whole frame, if one is there; nothing once Failed().
  std::optional<MonitorFrame> Next();
  bool Failed() const { return failed_; }

 private:
  Side side_;
  std::vector<uint8_t> held_;
  bool failed_ = false;
};

// The longest payload of each type (and -1 for a type the side never gets).
int MonitorMaxPayload(MonitorFrameType type, MonitorFrameReader::Side side);

// What the door tells of itself: in the Hello, and in the node list.
struct MonitorNodeInfo {
  int Node = 0;
  std::string Caller;
  std::string Door;
  int MinutesLeft = 0;
  // Where the door runs (its node directory), so that the sysop can tell
  // apart doors of one node number: bytes of a Linux path, at most
  // MonitorMaxPlaceBytes (a longer one keeps its end). Not in version 1.
  std::string Place;
};
constexpr size_t MonitorMaxPlaceBytes = 255;

struct MonitorHello {
  uint8_t Version = MonitorProtocolVersion;
  MonitorRole Role = MonitorRole::Lists;
  MonitorNodeInfo Info;
};

struct MonitorAttach {
  uint8_t Version = MonitorProtocolVersion;
  bool Interactive = true;  // false: only the Hello, for the node list
};

// The screen as the monitor is to show it: the rows that changed since the
// last Screen frame (all of them in the first), the cursor and the count of
// bells rung since the door started.
struct MonitorScreen {
  uint8_t CurX = 1, CurY = 1;
  uint32_t Bells = 0;
  std::vector<uint8_t> Rows;  // indexes 0-24, each with its 80 cells below
  std::vector<Cell> Cells;    // 80 per row in Rows
};

// Bytes of a whole frame (header and payload).
std::string EncodeHello(const MonitorHello& hello);
std::string EncodeRole(MonitorRole role);
std::string EncodeScreen(const MonitorScreen& screen);
std::string EncodeEnd();
std::string EncodeAttach(const MonitorAttach& attach);
std::string EncodeKeys(std::span<const BiosKey> keys);
std::string EncodeDetach();
// The size of a Screen frame with this many rows.
constexpr size_t MonitorScreenFrameBytes(size_t rows) { return MonitorHeaderBytes + 6 + rows * (1 + 2 * ScreenCols); }

// Payloads read back; nothing when a field is out of range (the frame is
// then malformed and the connection closes).
std::optional<MonitorHello> DecodeHello(std::span<const uint8_t> payload);
std::optional<MonitorRole> DecodeRole(std::span<const uint8_t> payload);
std::optional<MonitorScreen> DecodeScreen(std::span<const uint8_t> payload);
std::optional<MonitorAttach> DecodeAttach(std::span<const uint8_t> payload);
std::optional<std::vector<BiosKey>> DecodeKeys(std::span<const uint8_t> payload);

}  // namespace doorkit::internal
