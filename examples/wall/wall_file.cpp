// The wall file is shared by every node: a reader holds it deny-write, so
// no line is added while it reads, and a writer holds it deny-all for the
// one write of its line. An open that meets another node's hold waits for
// it to end, a few seconds at most.
#include <chrono>

#include <doorkit/door.h>
#include <doorkit/files.h>
#include <doorkit/session.h>

#include "wall.h"

using namespace doorkit;

namespace {
constexpr std::chrono::seconds BusyWait{5};  // another node's hold is waited out this long
}  // namespace

std::string WallPath() { return DataDir() + "WALL.TXT"; }

std::optional<std::vector<std::string>> ReadWall() { return ReadSharedLines(WallPath(), BusyWait); }

bool AppendToWall(const WallEntry& entry) {
  // The first line creates the file; creating it where it exists leaves
  // it as it is, so two first callers cannot wipe each other's line.
  {
    SharedFile create;
    if (create.OpenAppend(WallPath()) != 0) return false;
  }
  SharedFile file;
  if (OpenWhenFree(file, [&] { return file.Open(WallPath(), FileMode::WriteOnly | FileMode::DenyAll); },
                   BusyWait) != 0) return false;
  const std::string line = WallLine(entry) + "\r\n";
  const bool written = file.Seek(file.Size()) == 0 && file.Write(line) == 0;
  file.Close();
  return written;
}
