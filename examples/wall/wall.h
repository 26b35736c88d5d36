#pragma once
// The wall: one-liners callers leave for each other, kept in one file that
// every node reads and appends to.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include <doorkit/door.h>

struct WallEntry {
  std::string Name;
  std::string Text;
  bool operator==(const WallEntry&) const = default;
};

constexpr size_t WallShown = 10;      // the newest entries a caller sees
constexpr size_t WallTextLength = 42;  // with a name of 35 it fits a row

// An entry as one line of the wall file (the name, a TAB, the text; a TAB
// can never be typed), and back. A line without a TAB has no name.
std::string WallLine(const WallEntry& entry);
WallEntry ParseWallLine(const std::string& line);
// The last `count` of the lines, oldest first.
std::vector<WallEntry> NewestEntries(const std::vector<std::string>& lines, size_t count);
// A text as it may be shown: no control characters and no backquotes, so
// nothing a caller wrote becomes a terminal sequence or a kit code.
std::string ShownText(const std::string& text);

// The wall file: WALL.TXT in the door's data directory, which all nodes
// share (the door's own directory unless the sysop says -DATA dir).
std::string WallPath();
// Every line of the wall; empty when nobody wrote yet. nullopt when the
// file stays busy or cannot be read.
std::optional<std::vector<std::string>> ReadWall();
// Adds one entry at the end; false when the wall stays busy or cannot be
// written.
bool AppendToWall(const WallEntry& entry);

doorkit::DoorInfo WallDoorInfo();
// The call: the wall shown, one line asked for and added.
void WallMain();
