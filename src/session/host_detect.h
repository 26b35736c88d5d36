#pragma once
// Finding the host whose files the door reads.
#include <string>

namespace doorkit::internal {

// Sets Session.HostState and reads CONFIG.RA; halts when no host is found.
void DetectHost();
// Where the door looked for a host and found none, as one line for the
// log: the local screen keeps only the halt message there.
std::string HostSearchReport();
// The file is in the current directory, or in the directory envName names.
bool FindHostFile(const std::string& fileName, const std::string& envName);

}  // namespace doorkit::internal
