/*
 * Turns the text of a line setting into a LineConfig. ParseLineConfig strips the options from the
 * end, then reads the rest as an inherited descriptor or a device path. LineConfigForPort feeds it
 * the environment's value, or builds the default path itself. Nothing is opened or checked for
 * existence here.
 */
#include "platform/line_config.h"

#include <charconv>
#include <cstdlib>
#include <strings.h>

namespace {

// Options written after the line, each as ",<name>". An unknown suffix stays
// part of the path, so a device name with a comma still opens.
struct LineOption {
  std::string_view Name;
  bool LineConfig::*Flag;
};
constexpr LineOption Options[] = {
    {"telnet", &LineConfig::Telnet},
};

// Takes one option off the end per call, so the caller loops. "/dev/ttyS0,TELNET" sets Telnet and
// leaves "/dev/ttyS0".
bool TakeOption(std::string_view& text, LineConfig& config) {
  size_t comma = text.rfind(',');
  if (comma == std::string_view::npos) return false;
  std::string_view name = text.substr(comma + 1);
  for (const LineOption& option : Options) {
    if (name.size() == option.Name.size() && strncasecmp(name.data(), option.Name.data(), name.size()) == 0) {
      config.*option.Flag = true;
      text = text.substr(0, comma);
      return true;
    }
  }
  return false;
}

std::optional<int> ParseDescriptor(std::string_view digits) {
  if (digits.empty()) return std::nullopt;
  int fd = -1;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), fd);
  // from_chars stops at the first character that is no digit, so "3x" is caught by end, "-1" by
  // the sign test, and an overflow by ec.
  if (ec != std::errc() || end != digits.data() + digits.size() || fd < 0) return std::nullopt;
  return fd;
}

}  // namespace

std::optional<LineConfig> ParseLineConfig(std::string_view text) {
  LineConfig config;
  while (TakeOption(text, config)) {
  }
  constexpr std::string_view DescriptorPrefix = "fd:";
  if (text.starts_with(DescriptorPrefix)) {
    std::optional<int> fd = ParseDescriptor(text.substr(DescriptorPrefix.size()));
    if (!fd) return std::nullopt;
    config.Type = LineConfig::Kind::Descriptor;
    config.Fd = *fd;
    return config;
  }
  // Reached by ",telnet" alone too, once its option is taken.
  if (text.empty()) return std::nullopt;
  config.Type = LineConfig::Kind::Device;
  config.Path = std::string(text);
  return config;
}

std::string LineVariableName(uint16_t fossilPort) {
  return "FOSSIL_COM" + std::to_string(static_cast<uint32_t>(fossilPort) + 1);
}

std::optional<LineConfig> LineConfigForPort(uint16_t fossilPort) {
  const char* value = std::getenv(LineVariableName(fossilPort).c_str());
  // A variable set but empty gives nullopt, not the default device.
  if (value) return ParseLineConfig(value);
  LineConfig config;
  config.Path = "/dev/ttyS" + std::to_string(fossilPort);
  return config;
}
