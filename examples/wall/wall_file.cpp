// The wall file is shared by every node: a reader holds it deny-write, so
// no line is added while it reads, and a writer holds it deny-all for the
// one write of its line. An open that meets another node's hold fails at
// once, so each waits a little and tries again.
#include <doorkit/door.h>
#include <doorkit/files.h>
#include <doorkit/session.h>

#include "wall.h"

using namespace doorkit;

namespace {
constexpr int BusyTries = 50;
constexpr int BusyWaitMs = 100;

// Runs open until it gets past other nodes' holds; its last result.
template <class Open>
int OpenWhenFree(Open open) {
  int err = open();
  for (int tries = 1; err == DosError::AccessDenied && tries < BusyTries; ++tries) {
    Delay(BusyWaitMs);
    err = open();
  }
  return err;
}
}  // namespace

std::string WallPath() { return DataDir() + "WALL.TXT"; }

std::optional<std::vector<std::string>> ReadWall() {
  std::vector<std::string> lines;
  TextFile file;
  const int err = OpenWhenFree([&] { return file.OpenRead(WallPath(), FileMode::DenyWrite); });
  if (err == DosError::FileNotFound) return lines;
  if (err != 0) return std::nullopt;
  while (auto line = file.ReadLine()) lines.push_back(*line);
  const bool readAll = file.LastError() == 0;
  file.Close();
  if (!readAll) return std::nullopt;
  return lines;
}

bool AppendToWall(const WallEntry& entry) {
  // The first line creates the file; creating it where it exists leaves
  // it as it is, so two first callers cannot wipe each other's line.
  {
    SharedFile create;
    if (create.OpenAppend(WallPath()) != 0) return false;
  }
  SharedFile file;
  if (OpenWhenFree([&] { return file.Open(WallPath(), FileMode::WriteOnly | FileMode::DenyAll); }) != 0) return false;
  const std::string line = WallLine(entry) + "\r\n";
  const bool written = file.Seek(file.Size()) == 0 && file.Write(line) == 0;
  file.Close();
  return written;
}
