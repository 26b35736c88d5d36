/*
 * Finds how a name is really spelled in a directory, whatever case it is asked in, and remembers
 * names to save disk reads. FindDirEntry tries the remembered names, then lstat, then a full read
 * of the directory. The other entry points update or empty the same map, which is keyed by the
 * directory text exactly as passed.
 */
#include "platform/dir_entries.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "platform/reset_registry.h"

namespace {

struct Listing {
  std::vector<std::string> Names;  // in the directory's own order once Complete
  bool Complete = false;           // every entry, from a read of the directory
};

std::unordered_map<std::string, Listing> Listings;
[[maybe_unused]] const bool ListingsReset = RegisterReset([] { Listings.clear(); });

bool SameNameIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  // The casts keep bytes above 127 from reaching tolower as negative values, which it does not
  // accept.
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

bool Holds(const Listing& listing, const std::string& name) {
  return std::find(listing.Names.begin(), listing.Names.end(), name) != listing.Names.end();
}

const std::string* CaseMatch(const Listing& listing, const std::string& name) {
  for (const std::string& entry : listing.Names)
    if (SameNameIgnoringCase(entry, name)) return &entry;
  return nullptr;
}

bool ReadListing(const std::string& dir, Listing& listing) {
  DIR* d = opendir(dir.c_str());
  if (!d) return false;
  listing.Names.clear();
  while (dirent* e = readdir(d)) {
    if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
    listing.Names.emplace_back(e->d_name);
  }
  closedir(d);
  listing.Complete = true;
  return true;
}

}  // namespace

DirEntry FindDirEntry(const std::string& dir, const std::string& name, bool fresh) {
  Listing& listing = Listings[dir];
  if (!fresh && Holds(listing, name)) return {name, EntryBasis::Seen};
  // An exact match on disk comes before any other case, even one seen.
  struct stat st{};
  // lstat does not follow links, so a symlink with a missing target still counts as found.
  if (lstat((dir + "/" + name).c_str(), &st) == 0) {
    if (!Holds(listing, name)) listing.Names.push_back(name);
    return {name, EntryBasis::Disk};
  }
  // Names gathered one by one may lack the entry that comes first in the directory, so only a
  // complete listing may answer by case.
  if (!fresh && listing.Complete)
    if (const std::string* seen = CaseMatch(listing, name)) return {*seen, EntryBasis::Seen};
  // Seen nowhere: the directory as it is now.
  if (!ReadListing(dir, listing)) {
    // This also removes the empty listing made above; `listing` dangles from here on.
    Listings.erase(dir);
    return {name, EntryBasis::Nothing};
  }
  // With only README.TXT there, a lookup of readme.txt that lstat misses returns README.TXT.
  const std::string* found = CaseMatch(listing, name);
  return {found ? *found : name, EntryBasis::Disk};
}

void NoteDirEntry(const std::string& dir, const std::string& name) {
  // find, unlike [], starts no listing for a directory not looked up yet.
  auto it = Listings.find(dir);
  if (it != Listings.end() && !Holds(it->second, name)) it->second.Names.push_back(name);
}

void DropDirEntry(const std::string& dir, const std::string& name) {
  auto it = Listings.find(dir);
  if (it == Listings.end()) return;
  auto& names = it->second.Names;
  names.erase(std::remove(names.begin(), names.end(), name), names.end());
}

void ForgetDirEntries() { Listings.clear(); }
