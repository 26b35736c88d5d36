/*
 * Checks that one write call passes all its arguments through the device's buffer and callbacks
 * with a single flush, and that default output lands on the local screen.
 */
#include "platform/pc/text_device.h"

#include "platform/pc/screen.h"
#include "support/kit_fixture.h"

namespace {

int flushes = 0;
std::string written;

int Collect(TextDevice& dev) {
  written.append(reinterpret_cast<const char*>(dev.Buffer.data()), dev.BufPos);
  // Without this reset the next call would append the same bytes again.
  dev.BufPos = 0;
  return 0;
}

int CollectAndCount(TextDevice& dev) {
  ++flushes;
  return Collect(dev);
}

using TextDeviceTest = KitTest;

TEST_F(TextDeviceTest, OneWriteIsOneOperationEndingInAFlush) {
  TextDevice dev;
  dev.InOutFunc = Collect;
  dev.FlushFunc = CollectAndCount;
  OpenTextDevice(dev, TextDevice::Mode::Output);
  // Cleared after the open, so nothing opening did is counted.
  flushes = 0;
  written.clear();
  WriteLnTo(dev, "Score: ", 42, ' ', static_cast<unsigned char>(254), std::string(200, 'x'));
  EXPECT_EQ(flushes, 1);
  // The int 42 becomes digits, the unsigned char 254 the single byte FE.
  EXPECT_EQ(written, "Score: 42 \xFE" + std::string(200, 'x') + "\r\n");
  WriteTo(dev, "a", 'b');
  EXPECT_EQ(flushes, 2);
  EXPECT_EQ(written.substr(written.size() - 2), "ab");
}

TEST_F(TextDeviceTest, OutputStartsAsTheLocalScreen) {
  Crt.LocalAttr = 0x0C;
  WriteLn("one");
  Write("two");
  EXPECT_EQ(ScreenRowText(1), "one");
  EXPECT_EQ(ScreenRowText(2), "two");
  EXPECT_EQ(ScreenCell(0, 1).Attr, 0x0C);
  // Three letters from column 1 leave the cursor at 4.
  EXPECT_EQ(CrtWhereX(), 4);
}

}  // namespace
