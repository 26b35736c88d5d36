/*
 * Converts entries to file lines and back, picks the newest and filters text for display, all
 * without touching file or screen.
 */
#include "wall.h"

#include <algorithm>

using namespace doorkit;

namespace {
constexpr char NameEnd = '\t';
}

std::string WallLine(const WallEntry& entry) { return entry.Name + NameEnd + entry.Text; }

WallEntry ParseWallLine(const std::string& line) {
  const size_t tab = line.find(NameEnd);
  if (tab == std::string::npos) return {"", line};
  return {line.substr(0, tab), line.substr(tab + 1)};
}

std::vector<WallEntry> NewestEntries(const std::vector<std::string>& lines, size_t count) {
  std::vector<WallEntry> entries;
  // Capping count keeps the unsigned subtraction from wrapping: 3 lines with count 10 start at 0.
  const size_t first = lines.size() - std::min(count, lines.size());
  for (size_t i = first; i < lines.size(); ++i) entries.push_back(ParseWallLine(lines[i]));
  return entries;
}

std::string ShownText(const std::string& text) {
  std::string shown;
  for (char c : text) {
    // Where char is signed, bytes from 128 up would otherwise compare below 32 and be dropped.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 32) continue;
    shown += c == '`' ? '\'' : c;
  }
  return shown;
}
