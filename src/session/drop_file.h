#pragma once
// The drop files today's BBS packages write for a door (DOOR32.SYS,
// DOOR.SYS, DORINFOx.DEF), read into one record. Parsing is a pure function
// of the file's text, so every host's quirks are tested as data; a field out
// of range is clamped where a sane value exists, and refused otherwise with
// the file, the line and the value named.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace doorkit::internal {

enum class DropKind : uint8_t { Door32, DoorSys, DorInfo };
// How the host says the caller is connected.
enum class DropComm : uint8_t { Local, Serial, Telnet };
enum class DropGraphics : uint8_t { Ascii, Ansi, Avatar };

struct DropFile {
  DropKind Kind = DropKind::Door32;
  std::string Path;  // as found
  DropComm Comm = DropComm::Local;
  int Handle = -1;  // DOOR32.SYS line 2: an inherited descriptor; -1 none given
  uint8_t ComPort = 0;  // DOOR.SYS / DORINFOx.DEF "COMn" (0: local)
  uint32_t Baud = 0;
  std::string BbsName;  // DOOR32.SYS line 4, DORINFOx.DEF line 1
  int32_t UserRecord = 0;  // 1-based, 0 unknown
  std::string RealName;
  std::string Alias;  // empty when the host gives none
  std::string Location;
  uint16_t Security = 0;
  uint16_t MinutesLeft = 1;  // clamped to 1..1440
  DropGraphics Graphics = DropGraphics::Ansi;
  uint16_t Node = 1;          // 1..255
  uint16_t ScreenLength = 24;  // DOOR.SYS line 21, else 24
  // The file's lines as read (without line ends, trailing blanks dropped).
  std::vector<std::string> Lines;
  // The file's bytes as read, for the write-back of DOOR.SYS, whose time
  // left and security the host reads back: the host's own line ends stay.
  std::string Text;
};

struct DropFileError {
  std::string File;  // the base name as found
  int Line = 0;      // 1-based; 0 for the file as a whole
  std::string Value;
  std::string Reason;
  // Last, so that the fields before keep their order for brace
  // initialisation: false when the line is missing altogether.
  bool ShowsValue = true;
  // "DOOR32.SYS line 2: "abc" is not a descriptor number" or similar. The
  // file's name and the value are cut to 40 characters and anything but
  // printable ASCII in them shown as '?', since the text goes to logs and
  // the sysop's screen; the whole stays under 200 characters.
  std::string Text() const;
};

struct DropFileResult {
  std::optional<DropFile> File;
  std::optional<DropFileError> Error;
};

// Exactly one of File and Error is set. The DORINFOx.DEF node comes from
// the name in path.
DropFileResult ParseDoor32(std::string_view text, const std::string& path);
DropFileResult ParseDoorSys(std::string_view text, const std::string& path);
DropFileResult ParseDorInfo(std::string_view text, const std::string& path);
// Reads the file and parses it by its name (any letter case).
DropFileResult ReadDropFile(const std::string& path);

// The drop file to use: the file itself when path names one, else the
// newest door32.sys, door.sys or dorinfo*.def in the directory (any letter
// case); empty when there is none.
std::string FindDropFile(const std::string& fileOrDirectory);
// The directory a drop file is in, or the directory itself when it names
// one; "" for a bare file name (the current directory). Ends in '/' unless "".
std::string DropFileDirectory(const std::string& fileOrDirectory);

// The node a DORINFOx.DEF name (any letter case, any directory before it)
// gives: 1-9, 0 for node 10, A-Z for 11-36, DORINFO.DEF node 1; 0 when the
// name is not of that form.
uint16_t DorInfoNode(std::string_view fileName);

// DOOR.SYS as read, with the lines hosts read back after the door (15
// security, 18 seconds left, 19 minutes left) set to the call's end; the
// other lines and the line ends as the host wrote them (file.Text; a
// record without it is written from Lines with CR LF). A file too short to
// hold a line is not lengthened.
std::string DoorSysWithResults(const DropFile& file, uint16_t security, uint16_t minutesLeft);

}  // namespace doorkit::internal
