/*
 * Turns the text that names a line into a LineConfig and decides which configuration a FOSSIL port
 * gets. A choice stored at run time wins over the port's environment variable, and the device path
 * built from the port number serves only when neither exists. Both kinds of text go through the
 * same parser, which strips options from the end before it looks at what is left.
 */
#include "platform/line/line_config.h"

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <map>

#include "platform/base/ascii_case.h"
#include "platform/base/reset_registry.h"

extern char** environ;

namespace doorkit::internal {

namespace {

// Keyed by the zero-based port; choosing a port again replaces its entry.
std::map<uint16_t, LineConfig> chosen;
[[maybe_unused]] const bool ChosenLinesReset = RegisterReset([] { chosen.clear(); });

// Options written after the line, each as ",<name>". An unknown suffix stays
// part of the path, so a device name with a comma still opens.
struct LineOption {
  std::string_view Name;
  bool LineConfig::*Flag;
};
constexpr LineOption Options[] = {
    {"telnet", &LineConfig::Telnet},
};

// Cuts one known option off the end of text and sets its flag; on false, text is unchanged.
bool TakeOption(std::string_view& text, LineConfig& config) {
  size_t comma = text.rfind(',');
  if (comma == std::string_view::npos) return false;
  std::string_view name = text.substr(comma + 1);
  for (const LineOption& option : Options) {
    if (EqualsIgnoringCase(name, option.Name)) {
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
  // The number must fill the whole text: "3x", "-1" and a value too large for int are all refused.
  if (ec != std::errc() || end != digits.data() + digits.size() || fd < 0) return std::nullopt;
  return fd;
}

}  // namespace

std::optional<LineConfig> ParseLineConfig(std::string_view text) {
  LineConfig config;
  // Options must go first: "fd:5,telnet" becomes "fd:5", whereas ParseDescriptor would refuse
  // "5,telnet".
  while (TakeOption(text, config)) {
  }
  constexpr std::string_view DescriptorPrefix = "fd:";
  if (text.starts_with(DescriptorPrefix)) {
    std::string_view digits = text.substr(DescriptorPrefix.size());
    const size_t slash = digits.find('/');
    std::optional<int> fd = ParseDescriptor(digits.substr(0, slash));
    if (!fd) return std::nullopt;
    config.Type = LineConfig::Kind::Descriptor;
    config.Fd = *fd;
    if (slash != std::string_view::npos) {
      // "0/1" gives Fd 0 and OutFd 1; "0/" fails, because an empty number is refused.
      std::optional<int> out = ParseDescriptor(digits.substr(slash + 1));
      if (!out) return std::nullopt;
      // One descriptor both ways is the plain form.
      if (*out != *fd) config.OutFd = *out;
    }
    return config;
  }
  if (text.empty()) return std::nullopt;
  config.Type = LineConfig::Kind::Device;
  config.Path = std::string(text);
  return config;
}

std::string LineVariableName(uint16_t fossilPort) {
  return "FOSSIL_COM" + std::to_string(static_cast<uint32_t>(fossilPort) + 1);
}

std::optional<LineConfig> LineConfigForPort(uint16_t fossilPort) {
  if (auto it = chosen.find(fossilPort); it != chosen.end()) return it->second;
  const char* value = std::getenv(LineVariableName(fossilPort).c_str());
  // A variable that is set but malformed yields nullopt, not the default device.
  if (value) return ParseLineConfig(value);
  LineConfig config;
  config.Path = "/dev/ttyS" + std::to_string(fossilPort);
  return config;
}

void ChooseLine(uint16_t fossilPort, const LineConfig& config) { chosen[fossilPort] = config; }

std::vector<LineConfig> KnownLineConfigs() {
  std::vector<LineConfig> configs;
  // A port both chosen and set in the environment contributes both configurations; duplicates
  // stay.
  for (const auto& [port, config] : chosen) configs.push_back(config);
  static constexpr char Prefix[] = "FOSSIL_COM";
  for (char** e = environ; e && *e; ++e) {
    if (std::strncmp(*e, Prefix, sizeof Prefix - 1) != 0) continue;
    const char* eq = std::strchr(*e, '=');
    if (!eq) continue;
    if (std::optional<LineConfig> config = ParseLineConfig(eq + 1)) configs.push_back(*config);
  }
  return configs;
}

}  // namespace doorkit::internal
