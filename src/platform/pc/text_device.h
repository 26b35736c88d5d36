#pragma once
// The runtime's text-file devices. A device has a 128-byte buffer and open,
// transfer, flush and close handlers. One Write(...) or WriteLn(...) call
// (any number of texts, numbers and characters) is one write operation: the
// transfer handler runs whenever the buffer fills and the flush handler at
// the end. WriteLn ends with CR LF.
//
// Argument types: std::string, string views and C strings are texts; char
// and unsigned char (uint8_t) are single characters; other integers are
// written in decimal.
#include <array>
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>

namespace doorkit::internal {

struct TextDevice {
  enum class Mode : uint8_t { Closed, Input, Output };
  using Handler = int (*)(TextDevice&);  // 0 or an I/O error number

  uint16_t Handle = 0xFFFF;
  Mode OpenMode = Mode::Closed;
  uint16_t BufSize = 128;
  uint16_t BufPos = 0;
  uint16_t BufEnd = 0;
  std::array<uint8_t, 128> Buffer{};
  Handler OpenFunc = nullptr;
  Handler InOutFunc = nullptr;
  Handler FlushFunc = nullptr;
  Handler CloseFunc = nullptr;
};

// Standard output and input. Output starts as the local screen device.
extern TextDevice Output;
extern TextDevice Input;

// Makes dev the local screen device (writes at the cursor through CrtWrite).
void AssignLocalScreen(TextDevice& dev);
// Opens a filled-in device record for input or output; the runtime's I/O
// check turns a failure into a run-time error.
void OpenTextDevice(TextDevice& dev, TextDevice::Mode mode);
void ResetTextDevices();  // both back to the local screen

// One character into the device's buffer (transfer when it is full).
void PutDeviceChar(TextDevice& dev, uint8_t c);
void PutDeviceText(TextDevice& dev, std::string_view text);
// The end of a write operation.
void FlushDevice(TextDevice& dev);
// Reads one line from an input device, without its CR LF.
std::string ReadDeviceLine(TextDevice& dev);

namespace text_device_detail {
inline void Put(TextDevice& d, std::string_view s) { PutDeviceText(d, s); }
inline void Put(TextDevice& d, const std::string& s) { PutDeviceText(d, s); }
inline void Put(TextDevice& d, const char* s) { PutDeviceText(d, s); }
inline void Put(TextDevice& d, char c) { PutDeviceChar(d, static_cast<uint8_t>(c)); }
inline void Put(TextDevice& d, unsigned char c) { PutDeviceChar(d, c); }
template <std::integral T>
  requires(!std::same_as<T, char> && !std::same_as<T, unsigned char> && !std::same_as<T, bool>)
inline void Put(TextDevice& d, T v) {
  PutDeviceText(d, std::to_string(v));
}
}  // namespace text_device_detail

template <class... Args>
void WriteTo(TextDevice& dev, const Args&... args) {
  (text_device_detail::Put(dev, args), ...);
  FlushDevice(dev);
}

template <class... Args>
void WriteLnTo(TextDevice& dev, const Args&... args) {
  (text_device_detail::Put(dev, args), ...);
  PutDeviceText(dev, "\r\n");
  FlushDevice(dev);
}

template <class... Args>
void Write(const Args&... args) {
  WriteTo(Output, args...);
}

template <class... Args>
void WriteLn(const Args&... args) {
  WriteLnTo(Output, args...);
}

}  // namespace doorkit::internal
