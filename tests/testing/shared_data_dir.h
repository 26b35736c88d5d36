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
  // Starts a node's door with this as its data directory, as a sysop
  // gives every node's door the same -DATA.
  void ShareWith(doorkit::testing::DoorSetup& setup) const {
    setup.Args = {"-D", "DOOR32.SYS", "-DATA", path_.string()};
  }

 private:
  std::filesystem::path path_;
};
