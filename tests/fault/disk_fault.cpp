/*
 * Sets up a door's environment so that the shim loaded into it does one DiskFault, then reads back
 * what happened. The constructor only fills the door's Env, so it has to run before the door
 * starts. The shim appends to the report file from inside the door, and the test polls that file
 * through Done.
 */
#include "fault/disk_fault.h"

#include <strings.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

std::string Squeezed(const std::string& text) {
  std::string out;
  for (char c : text)
    if (c != ' ' && c != '\r' && c != '\n') out += c;
  return out;
}

}  // namespace

std::string CauseOf(const DiskFault& fault) {
  if (fault.Kind == "eio") return std::strerror(EIO);
  if (fault.Kind == "erofs") return std::strerror(EROFS);
  if (fault.Kind == "eacces") return std::strerror(EACCES);
  // "short" ends here too: after the cut write, the shim fails the later ones with ENOSPC.
  return std::strerror(ENOSPC);
}

FaultedDoor::FaultedDoor(DoorProcess& door, const std::string& file, const DiskFault& fault, const std::string& report)
    : report_(report) {
  door.Env["LD_PRELOAD"] = DOOR_FAULT_SHIM;
  // A sanitizer build's runtime would refuse to load after the shim.
  door.Env["ASAN_OPTIONS"] = "verify_asan_link_order=0";
  door.Env["DOOR_FAULT_PATH"] = file;
  door.Env["DOOR_FAULT"] = fault.Kind;
  if (!fault.Op.empty()) door.Env["DOOR_FAULT_OP"] = fault.Op;
  door.Env["DOOR_FAULT_AFTER"] = std::to_string(fault.After);
  if (fault.DelayMs >= 0) door.Env["DOOR_FAULT_DELAY_MS"] = std::to_string(fault.DelayMs);
  door.Env["DOOR_FAULT_REPORT"] = report;
}

std::vector<std::string> FaultedDoor::Done() const {
  std::vector<std::string> lines;
  // Read afresh on each call; a report not yet created gives no lines, which means no fault so
  // far.
  std::ifstream in(report_);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

bool ScreenShows(const std::string& screen, const std::string& text) {
  // "disk fu\r\nll" on the screen still matches "disk full".
  return Squeezed(screen).find(Squeezed(text)) != std::string::npos;
}

bool SomeLineEndsWith(const std::vector<std::string>& lines, const std::string& text) {
  for (const std::string& line : lines)
    if (line.ends_with(text)) return true;
  return false;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += "\n  " + line;
  return out;
}

std::vector<std::string> CopiesBeside(const std::string& dir, const std::string& name) {
  std::vector<std::string> copies;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    std::string entryName = entry.path().filename().string();
    // ".EXITINFO.BBS.a1B2c3" becomes "EXITINFO.BBS.a1B2c3"; a name of dots alone stays whole,
    // since substr(npos) would throw.
    std::string bare =
        entryName.substr(entryName.find_first_not_of('.') == std::string::npos ? 0 : entryName.find_first_not_of('.'));
    // The last test takes the undotted-unstripped entry name, so "exitinfo.bbs" is the file itself
    // but ".EXITINFO.BBS" counts as a copy.
    if (bare.size() >= name.size() && strncasecmp(bare.c_str(), name.c_str(), name.size()) == 0 &&
        strcasecmp(entryName.c_str(), name.c_str()) != 0)
      copies.push_back(entryName);
  }
  return copies;
}
