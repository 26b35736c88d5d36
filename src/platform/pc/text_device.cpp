/*
 * Buffers text for devices and passes it to the handlers each device carries. Writers fill Buffer
 * up to BufPos, the transfer handler runs when it is full, and a flush hands on the rest; readers
 * take bytes from BufPos to BufEnd and call the transfer handler for more. Output and Input are
 * both set up on the local screen's handlers, and a nonzero handler result goes to RunError.
 */
#include "platform/pc/text_device.h"

#include <algorithm>
#include <cstring>

#include "platform/base/run_error.h"
#include "platform/pc/screen.h"
#include "platform/base/reset_registry.h"

namespace doorkit::internal {

TextDevice Output;
TextDevice Input;

namespace {

int ScreenInOut(TextDevice& dev) {
  if (dev.OpenMode == TextDevice::Mode::Output) {
    CrtWriteText(dev.Buffer.data(), std::min<size_t>(dev.BufPos, dev.Buffer.size()));
    dev.BufPos = 0;
    return 0;
  }
  // The local keyboard as a line source is never used by the door; an
  // empty line keeps a reader from hanging.
  dev.Buffer[0] = '\r';
  dev.Buffer[1] = '\n';
  dev.BufPos = 0;
  dev.BufEnd = 2;
  return 0;
}

int Nothing(TextDevice&) { return 0; }

void Check(int err) {
  if (err) RunError(err);
}

}  // namespace

void AssignLocalScreen(TextDevice& dev) {
  dev = TextDevice{};
  dev.OpenFunc = Nothing;
  dev.InOutFunc = ScreenInOut;
  dev.FlushFunc = ScreenInOut;
  dev.CloseFunc = Nothing;
}

void OpenTextDevice(TextDevice& dev, TextDevice::Mode mode) {
  dev.OpenMode = mode;
  dev.BufPos = 0;
  dev.BufEnd = 0;
  if (dev.OpenFunc) Check(dev.OpenFunc(dev));
}

void ResetTextDevices() {
  AssignLocalScreen(Output);
  OpenTextDevice(Output, TextDevice::Mode::Output);
  AssignLocalScreen(Input);
  OpenTextDevice(Input, TextDevice::Mode::Input);
  // The flush handler set by AssignLocalScreen would, in input mode, overwrite the buffer with an
  // empty line and lose unread bytes.
  Input.FlushFunc = Nothing;
}
[[maybe_unused]] const bool TextDevicesReset = RegisterReset(ResetTextDevices);

void PutDeviceChar(TextDevice& dev, uint8_t c) {
  if (dev.BufPos >= dev.BufSize && dev.InOutFunc) Check(dev.InOutFunc(dev));
  if (dev.BufPos >= dev.BufSize) dev.BufPos = 0;  // a handler that kept its buffer loses it
  dev.Buffer[dev.BufPos++] = c;
}

void PutDeviceText(TextDevice& dev, std::string_view text) {
  // PutDeviceChar for each character, a buffer's room at a time.
  const size_t room = std::min<size_t>(dev.BufSize, dev.Buffer.size());
  // With 300 characters and an empty 128-byte screen buffer, 128 are copied, the 129th goes
  // through PutDeviceChar to force the transfer, 127 more are copied, and so on; the last 44 wait
  // for a flush.
  while (!text.empty()) {
    if (dev.BufPos >= room) {
      PutDeviceChar(dev, static_cast<uint8_t>(text.front()));
      text.remove_prefix(1);
      continue;
    }
    const size_t n = std::min<size_t>(text.size(), room - dev.BufPos);
    std::memcpy(dev.Buffer.data() + dev.BufPos, text.data(), n);
    dev.BufPos = static_cast<uint16_t>(dev.BufPos + n);
    text.remove_prefix(n);
  }
}

void FlushDevice(TextDevice& dev) {
  if (dev.FlushFunc) Check(dev.FlushFunc(dev));
}

std::string ReadDeviceLine(TextDevice& dev) {
  std::string line;
  for (;;) {
    if (dev.BufPos >= dev.BufEnd) {
      if (!dev.InOutFunc) return line;
      Check(dev.InOutFunc(dev));
      if (dev.BufPos >= dev.BufEnd) return line;
    }
    uint8_t c = dev.Buffer[dev.BufPos++];
    if (c == '\r') {
      if (dev.BufPos < dev.BufEnd && dev.Buffer[dev.BufPos] == '\n') ++dev.BufPos;
      return line;
    }
    if (c == '\n') return line;
    // Past 255 characters the rest of the line is consumed but dropped, so it does not turn up as
    // the next line.
    if (line.size() < 255) line += static_cast<char>(c);
  }
}

}  // namespace doorkit::internal
