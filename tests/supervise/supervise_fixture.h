#pragma once
// A live remote session for the sysop's commands and external programs:
// EXITINFO.BBS on disk, a log, and small shell scripts as the programs.
#include <sys/stat.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/dos/dos_files.h"
#include "platform/base/run_error.h"
#include "session/exit_info_fields.h"
#include "session/host_config.h"
#include "texts/log.h"
#include "session/session.h"
#include "support/kit_fixture.h"

// Kept in a namespace of their own: other test folders have helpers of
// the same names.
namespace supervise_tests {

class SupervisedTest : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    TestSessionOptions options = SessionOptions();
    options.startDir = Dir().string();
    options.exitInfoPath = (Dir() / "EXITINFO.BBS").string();
    options.exitInfoLoaded = true;
    OpenSession(options);
    SetByte(ExitImage(), Xi::Attribute, 0x08);  // ANSI, as read back
    SetWord(ExitImage(), Xi::Security, 100);
    SetByte(HostImage(), Cfg::StatusFg, 14);
    SetByte(HostImage(), Cfg::StatusBg, 1);
    WriteFile("EXITINFO.BBS", std::string(Xi::Size, '\0'));
    SetLogPath("door.log");
  }

  // What a fixture of its own adds to the remote caller's session.
  virtual TestSessionOptions SessionOptions() const { return {}; }

  std::string LogText() const {
    DosFile f;
    if (f.Open(LogFilePath(), FileMode::ReadOnly) != 0) return "";
    std::string s(static_cast<size_t>(f.Size()), '\0');
    f.Read(s.data(), s.size());
    return s;
  }

  // A program in the temp dir: a shell script with this body.
  std::string MakeProgram(const std::string& name, const std::string& body) {
    const std::string path = (Dir() / name).string();
    WriteFile(name, "#!/bin/bash\n" + body);
    chmod(path.c_str(), 0755);
    return path;
  }

  // A program that writes each of its arguments as a line of argv.txt.
  std::string MakeRecorder(const std::string& name = "rec.sh") {
    return MakeProgram(name, "out='" + (Dir() / "argv.txt").string() +
                                 "'\n: > \"$out\"\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$out\"; done\n");
  }

  bool RecorderRan() const { return std::filesystem::exists(Dir() / "argv.txt"); }
  std::vector<std::string> RecordedArgs() const {
    std::vector<std::string> args;
    std::string all = ReadFile("argv.txt");
    size_t start = 0;
    for (size_t nl; (nl = all.find('\n', start)) != std::string::npos; start = nl + 1)
      args.push_back(all.substr(start, nl - start));
    return args;
  }
};

// The exit code a command ended the door with, or -1 when it returned.
inline int EndCode(const std::function<void()>& command) {
  try {
    command();
  } catch (const HaltRequest& h) {
    return h.Code;
  }
  return -1;
}

// Sets an environment variable for one test and puts it back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    const char* old = getenv(name);
    had_ = old != nullptr;
    if (had_) old_ = old;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv() {
    if (had_)
      setenv(name_.c_str(), old_.c_str(), 1);
    else
      unsetenv(name_.c_str());
  }

 private:
  std::string name_, old_;
  bool had_ = false;
};

}  // namespace supervise_tests
