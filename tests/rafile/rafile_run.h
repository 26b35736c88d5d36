#pragma once
// Runs build/rafile with the given arguments and standard input.
#include <string>
#include <vector>

struct RafileRun {
  int ExitCode = -1;
  std::string Out;
  std::string Err;
};

RafileRun RunRafile(const std::vector<std::string>& args, const std::string& input = "");

// A fresh temporary directory, removed with the object.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  std::string Path(const std::string& name) const { return dir_ + "/" + name; }
  void Write(const std::string& name, const std::string& bytes) const;
  std::string Read(const std::string& name) const;
  bool Exists(const std::string& name) const;

 private:
  std::string dir_;
};
