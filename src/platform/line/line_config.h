#pragma once
// Which Linux line stands behind a FOSSIL port. FOSSIL port p is COM port
// p+1 and is named by the variable FOSSIL_COM<p+1>: a device path, or
// fd:<number> for a descriptor the door inherited, with ",telnet" appended
// when the line speaks telnet. Unset means the PC's own port, /dev/ttyS<p>.
// fd:<in>/<out> reads one descriptor and writes another, as a launcher
// that hands the caller over as two pipes (standard input and output) does.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace doorkit::internal {

struct LineConfig {
  enum class Kind : uint8_t { Device, Descriptor };
  Kind Type = Kind::Device;
  std::string Path;  // Device
  int Fd = -1;       // Descriptor
  int OutFd = -1;    // Descriptor written to when it is not Fd itself
  bool Telnet = false;
  // With Telnet: the door opens the negotiation. Off, it only answers and
  // sends raw bytes until the peer speaks telnet, for a socket whose telnet
  // a BBS has negotiated already or that carries raw bytes (",telnet" in
  // FOSSIL_COM<n> always negotiates).
  bool TelnetOffer = true;
  bool operator==(const LineConfig&) const = default;
};

// nullopt when the text names no line (empty, or a malformed fd:).
std::optional<LineConfig> ParseLineConfig(std::string_view text);
std::string LineVariableName(uint16_t fossilPort);
// The configuration of a FOSSIL port: the one chosen for it, else the
// environment's.
std::optional<LineConfig> LineConfigForPort(uint16_t fossilPort);
// Chooses the line of a FOSSIL port without the environment (the door's
// command line does); it stays until ResetKit.
void ChooseLine(uint16_t fossilPort, const LineConfig& config);
// Every line the chosen ones and the environment's FOSSIL_COM<n> name, for
// the checks that must know the caller's line before it is opened.
std::vector<LineConfig> KnownLineConfigs();

}  // namespace doorkit::internal
