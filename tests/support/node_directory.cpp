/*
 * Reads and writes whole files by name inside the node's private directory, which the PrivateDir
 * member creates and removes.
 */
#include "support/node_directory.h"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

NodeDirectory::NodeDirectory(const std::string& prefix) : dir_(prefix) {}

void NodeDirectory::WriteFile(const std::string& name, const std::string& bytes) const {
  const int fd = open((Dir() + "/" + name).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) throw std::runtime_error("cannot write " + name);
  // write may take fewer bytes than asked, so each pass goes on from where the last one stopped.
  for (size_t done = 0; done < bytes.size();) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  close(fd);
}

// A file that cannot be opened reads as an empty string; Has tells a missing file from an empty
// one.
std::string NodeDirectory::ReadFile(const std::string& name) const {
  std::ifstream in(Dir() + "/" + name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

bool NodeDirectory::Has(const std::string& name) const { return std::filesystem::exists(Dir() + "/" + name); }
