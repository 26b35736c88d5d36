#pragma once
// The host's configuration: CONFIG.RA and MODEM.RA as byte images, and the
// LIMITS.RA table applied to a new security level.
#include <array>
#include <cstdint>
#include <string>

#include "util/bytes.h"

namespace doorkit::internal {

constexpr size_t HostConfigSize = 6331;
constexpr size_t ModemConfigSize = 1159;
constexpr size_t LimitsRecordSize = 80;

namespace Cfg {
constexpr size_t Version = 0;            // word, 512 and above accepted
constexpr size_t PageStart = 595;        // 7 x string[5], Sunday first
constexpr size_t PageEnd = 637;
constexpr size_t TextPath = 812;         // string[60]
constexpr size_t MsgBasePath = 995;      // string[60]
constexpr size_t SysPath = 1056;         // string[60]
constexpr size_t LogFileName = 1410;     // string[60], may hold "*N"
constexpr size_t DirectVideo = 1475;
constexpr size_t SnowCheck = 1476;
constexpr size_t ExternalCommands = 1496;  // lets display files run commands
constexpr size_t StatusFg = 1524;
constexpr size_t StatusBg = 1525;
constexpr size_t HighlightFg = 1528;
constexpr size_t HighlightBg = 1529;
constexpr size_t MultiLine = 1538;
constexpr size_t ShortLog = 1547;
constexpr size_t Macros = 1552;          // 10 x string[60], 61 bytes apart
constexpr size_t ShellSwap = 3026;       // shell asks for "*C*M"
constexpr size_t SemaphorePath = 3027;   // activity and node files
constexpr uint16_t MinimumVersion = 512;
}  // namespace Cfg

namespace Modem {
constexpr size_t BreakOnPurge = 10;
constexpr size_t ErrorCorrectionText = 843;
}  // namespace Modem

struct HostFiles {
  std::array<uint8_t, HostConfigSize> HostConfig{};
  std::array<uint8_t, ModemConfigSize> ModemConfig{};
  bool HostConfigRead = false;
  bool ModemConfigRead = false;
  // The log file named outside CONFIG.RA (on the command line), used as it
  // is, of any length; empty: the log path of the CONFIG.RA image.
  std::string LogFile;
};
extern HostFiles Host;

inline Image HostImage() { return Image(Host.HostConfig); }
inline Image ModemImage() { return Image(Host.ModemConfig); }

// The log path lives inside the CONFIG.RA image, as the host keeps it.
std::string LogPath();
void SetLogPath(const std::string& path);
// The directory of the activity and node-message files.
std::string SemaphoreDir();
// Attributes of the status rows: foreground + 16 x background.
uint8_t StatusColours();
uint8_t HighlightColours();

void LocateHostConfig();
void ReadHostConfig();
void ApplyLimits(uint16_t level);

}  // namespace doorkit::internal
