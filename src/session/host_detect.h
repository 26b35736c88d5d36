#pragma once
// Finding the host whose files the door reads.
#include <string>

// Sets Session.HostState and reads CONFIG.RA; halts when no host is found.
void DetectHost();
// The file is in the current directory, or in the directory envName names.
bool FindHostFile(const std::string& fileName, const std::string& envName);
