#pragma once
// Which Linux line stands behind a FOSSIL port. FOSSIL port p is COM port
// p+1 and is named by the variable FOSSIL_COM<p+1>: a device path, or
// fd:<number> for a descriptor the door inherited, with ",telnet" appended
// when the line speaks telnet. Unset means the PC's own port, /dev/ttyS<p>.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct LineConfig {
  enum class Kind : uint8_t { Device, Descriptor };
  Kind Type = Kind::Device;
  std::string Path;  // Device
  int Fd = -1;       // Descriptor
  bool Telnet = false;
  bool operator==(const LineConfig&) const = default;
};

// nullopt when the text names no line (empty, or a malformed fd:).
std::optional<LineConfig> ParseLineConfig(std::string_view text);
std::string LineVariableName(uint16_t fossilPort);
// The configuration of a FOSSIL port as the environment gives it.
std::optional<LineConfig> LineConfigForPort(uint16_t fossilPort);
