#include "platform/dos/dir_entries.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "platform/base/ascii_case.h"
#include "platform/base/reset_registry.h"

namespace doorkit::internal {

namespace {

struct Listing {
  std::vector<std::string> Names;  // in the directory's own order once Complete
  bool Complete = false;           // every entry, from a read of the directory
};

// A node's directory holds tens of entries; a file area may hold thousands,
// and those are read afresh for each look instead.
constexpr size_t MaxKeptEntries = 1024;

std::unordered_map<std::string, Listing> Listings;
// The current directory, asked once: "." and the same directory named in
// full are one listing, read once.
std::string CurrentDir;
[[maybe_unused]] const bool ListingsReset = RegisterReset([] {
  Listings.clear();
  CurrentDir.clear();
});

// The key a directory's listing is kept under: a relative directory as the
// full path it names from here.
std::string ListingKey(const std::string& dir) {
  if (!dir.empty() && dir.front() == '/') return dir;
  if (CurrentDir.empty()) {
    char buffer[4096];
    if (!getcwd(buffer, sizeof buffer)) return dir;
    CurrentDir = buffer;
  }
  if (dir.empty() || dir == ".") return CurrentDir;
  return CurrentDir + (CurrentDir.back() == '/' ? "" : "/") + (dir.compare(0, 2, "./") == 0 ? dir.substr(2) : dir);
}

bool Holds(const Listing& listing, const std::string& name) {
  return std::find(listing.Names.begin(), listing.Names.end(), name) != listing.Names.end();
}

const std::string* CaseMatch(const Listing& listing, const std::string& name) {
  for (const std::string& entry : listing.Names)
    if (EqualsIgnoringCase(entry, name)) return &entry;
  return nullptr;
}

// Reads the directory, keeping its entries unless there are so many that
// holding them would cost more memory than the looks they save; the entry
// matching `name` without regard to case, if any, goes into `match`.
bool ReadListing(const std::string& dir, const std::string& name, Listing& listing, std::string& match) {
  DIR* d = opendir(dir.c_str());
  if (!d) return false;
  std::vector<std::string> names;
  bool matched = false, kept = true;
  while (dirent* e = readdir(d)) {
    if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
    if (!matched && EqualsIgnoringCase(e->d_name, name)) {
      match = e->d_name;
      matched = true;
    }
    if (kept && names.size() == MaxKeptEntries) {
      kept = false;
      names.clear();
    }
    if (kept) names.emplace_back(e->d_name);
  }
  closedir(d);
  if (!matched) match = name;
  listing.Names = std::move(names);
  listing.Complete = kept;
  return true;
}

}  // namespace

DirEntry FindDirEntry(const std::string& dir, const std::string& name, bool fresh) {
  const std::string key = ListingKey(dir);
  Listing& listing = Listings[key];
  if (!fresh && Holds(listing, name)) return {name, EntryBasis::Seen};
  // An exact match on disk comes before any other case, even one seen.
  struct stat st{};
  if (lstat((dir + "/" + name).c_str(), &st) == 0) {
    if (!Holds(listing, name)) listing.Names.push_back(name);
    return {name, EntryBasis::Disk};
  }
  if (!fresh && listing.Complete)
    if (const std::string* seen = CaseMatch(listing, name)) return {*seen, EntryBasis::Seen};
  // Seen nowhere: the directory as it is now.
  std::string match;
  if (!ReadListing(dir, name, listing, match)) {
    Listings.erase(key);
    return {name, EntryBasis::Nothing};
  }
  return {match, EntryBasis::Disk};
}

void NoteDirEntry(const std::string& dir, const std::string& name) {
  auto it = Listings.find(ListingKey(dir));
  if (it != Listings.end() && !Holds(it->second, name)) it->second.Names.push_back(name);
}

void DropDirEntry(const std::string& dir, const std::string& name) {
  auto it = Listings.find(ListingKey(dir));
  if (it == Listings.end()) return;
  auto& names = it->second.Names;
  names.erase(std::remove(names.begin(), names.end(), name), names.end());
}

void ForgetDirEntries() {
  Listings.clear();
  CurrentDir.clear();
}

}  // namespace doorkit::internal
