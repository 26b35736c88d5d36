// FOSSIL_COM<n>: which line a COM port names.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "platform/line/line_config.h"

namespace {

using Kind = LineConfig::Kind;

// Builds the expected value for a device line; fields not set here keep LineConfig's defaults, so
// Fd stays untouched.
LineConfig Device(const std::string& path, bool telnet = false) {
  LineConfig c;
  c.Type = Kind::Device;
  c.Path = path;
  c.Telnet = telnet;
  return c;
}

LineConfig Descriptor(int fd, bool telnet = false) {
  LineConfig c;
  c.Type = Kind::Descriptor;
  c.Fd = fd;
  c.Telnet = telnet;
  return c;
}

TEST(LineConfig, ParsesDevicesDescriptorsAndTelnet) {
  struct Case {
    const char* Text;
    std::optional<LineConfig> Expected;
  };
  // The refused descriptors cover missing digits, stray characters, a space, a sign and
  // 99999999999, which is too big for a 32-bit int. With ",telnet" the suffix comes off and leaves
  // no path, so that is refused as well.
  const Case cases[] = {
      {"/dev/ttyS1", Device("/dev/ttyS1")},
      {"/dev/ttyUSB0,telnet", Device("/dev/ttyUSB0", true)},
      {"/dev/pts/4,TELNET", Device("/dev/pts/4", true)},
      // An unknown suffix is part of the name, so such a device still opens.
      {"/dev/serial/by-id/a,b", Device("/dev/serial/by-id/a,b")},
      {"fd:0", Descriptor(0)},
      {"fd:3", Descriptor(3)},
      {"fd:0,telnet", Descriptor(0, true)},
      {"fd:12,telnet", Descriptor(12, true)},
      {"fd:", std::nullopt},
      {"fd:,telnet", std::nullopt},
      {"fd:x", std::nullopt},
      {"fd:3x", std::nullopt},
      {"fd: 3", std::nullopt},
      {"fd:-1", std::nullopt},
      {"fd:99999999999", std::nullopt},
      {"", std::nullopt},
      {",telnet", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(ParseLineConfig(c.Text), c.Expected);
  }
}

TEST(LineConfig, PortPIsComPortPPlusOneAndDefaultsToTheLinuxPortOfTheSameNumber) {
  EXPECT_EQ(LineVariableName(0), "FOSSIL_COM1");
  EXPECT_EQ(LineVariableName(1), "FOSSIL_COM2");
  // The highest 16-bit port: 65535 + 1 needs more than 16 bits, so the sum must not wrap round to
  // 0.
  EXPECT_EQ(LineVariableName(65535), "FOSSIL_COM65536");

  unsetenv("FOSSIL_COM2");
  EXPECT_EQ(LineConfigForPort(1), Device("/dev/ttyS1"));
  setenv("FOSSIL_COM2", "fd:5,telnet", 1);
  EXPECT_EQ(LineConfigForPort(1), Descriptor(5, true));
  // Set but empty differs from unset: it gives no line at all, where an unset variable falls back
  // to /dev/ttyS1.
  setenv("FOSSIL_COM2", "", 1);
  EXPECT_EQ(LineConfigForPort(1), std::nullopt);
  // The environment belongs to the whole process, so the variable is removed before other tests
  // run.
  unsetenv("FOSSIL_COM2");
}

}  // namespace
