#pragma once
// The session record: EXITINFO.BBS as a byte image, read once at start-up and
// written back on every end, and the derived state every part of the door
// reads.
#include <array>
#include <cstdint>
#include <string>

#include "platform/dos/file_replace.h"
#include "session/exit_info_fields.h"
#include "util/bytes.h"

namespace doorkit::internal {

constexpr size_t UserOnRecordSize = 214;

// Which host's files the session comes from: Remote Access's own, a drop
// file of another BBS package, or none found yet.
constexpr uint8_t HostRemoteAccess = 0;
constexpr uint8_t HostDropFile = 1;
constexpr uint8_t HostNone = 2;

struct SessionRecord {
  std::array<uint8_t, Xi::Size> ExitInfo{};
  bool DoorActive = false;
  uint8_t HostState = 2;  // HostRemoteAccess, HostDropFile or HostNone
  bool ExitInfoLoaded = false;
  bool DorInfoRead = false;
  bool LocalMode = false;
  bool AnsiMode = true;
  bool AvatarMode = false;
  uint8_t ComPort = 0;
  uint8_t NodeNumber = 1;
  int32_t UserOnIndex = 0;
  bool UserOnFound = false;  // an entry of USERON.BBS carried the caller's name
  std::array<uint8_t, UserOnRecordSize> UserOnRecord{};
  std::string ProgramDir;  // ends in a separator
  std::string StartDir;
  std::string WorkDir;
  std::string SystemDir;
  std::string ExitInfoPath;
  // The status page the host gets back, set by a door that hides the
  // status rows for a while; 0 hands back the page on show at the end.
  uint8_t PageToHandBack = 0;
};
extern SessionRecord Session;

inline Image ExitImage() { return Image(Session.ExitInfo); }

// The status-line page on show, kept in the session record: 1 to 10.
constexpr uint8_t LastStatusPage = 10;
// Page 10 draws no status rows and gives the door all 25 lines.
constexpr uint8_t NoStatusPage = 10;
// ShowStatusPage(page + StatusRedraw) draws the page even when it is on show.
constexpr uint8_t StatusRedraw = 10;
inline uint8_t StatusPage() { return Session.ExitInfo[Xi::StatusPage]; }
inline void SetStatusPage(uint8_t page) { Session.ExitInfo[Xi::StatusPage] = page; }

void ReadExitInfo();
// The record written back whole (see FileOutcome for what failed and why).
// A file that cannot be opened exclusively gets the message the BBS's
// sysops know, on the local screen; saying it further is the caller's.
FileOutcome WriteExitInfo();

}  // namespace doorkit::internal
