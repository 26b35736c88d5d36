#pragma once
// A data directory the test's nodes share, as a BBS's doors share one, for
// the example doors' tests.
#include <doorkit/testing.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

class SharedDataDir {
 public:
  SharedDataDir()
      : path_(std::filesystem::temp_directory_path() / ("shared-data-" + std::to_string(std::random_device()()))) {
    std::filesystem::create_directories(path_);
  }
  ~SharedDataDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  SharedDataDir(const SharedDataDir&) = delete;
  SharedDataDir& operator=(const SharedDataDir&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  // A file in it, whole ("" when there is none).
  std::string Read(const std::string& name) const {
    std::ifstream in(path_ / name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }
  // Gives a node the shared file `name`. The example doors keep their
  // shared files in their own directory, which the test kit makes each
  // node's own, so each node's name for it is a link to the one file here.
  // (A door that takes its data directory from the command line is handed
  // Path() instead.)
  void ShareWith(const doorkit::testing::DoorUnderTest& door, const std::string& name) const {
    std::filesystem::create_symlink(path_ / name, door.NodeDir() / name);
  }

 private:
  std::filesystem::path path_;
};
