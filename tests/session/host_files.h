#pragma once
// Host files for the session tests, built from rafile lines (support/host_lines.h).
#include <cstdlib>
#include <string>

#include "platform/base/run_error.h"
#include "session/host_config.h"
#include "session/session.h"
#include "support/host_lines.h"
#include "util/bytes.h"

// A host file of the given length with nothing set.
inline std::string NoFill(size_t size) { return std::string(size, '\0'); }

// A CONFIG.RA of the given version; multi-node so that the drop files are
// in the current directory unless told otherwise.
inline std::string ConfigRa(uint16_t version = 0x200, bool multiNode = true, const std::string& sysPath = "") {
  return BuildHostFile("config", FieldLine("version", version) + FieldLine("multi_node", multiNode ? 1 : 0) +
                                     TextLine("system_path", sysPath));
}

inline std::string UserOnRecord(const std::string& name, uint8_t line, const std::string& handle = "") {
  return BuildHostFile("useron", RecordLine(1) + TextLine("user_name", name) + TextLine("handle", handle) +
                                     FieldLine("line", line));
}

// Sets an environment variable for the life of the guard.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old, had_ = true;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (had_) setenv(name_, old_.c_str(), 1);
    else unsetenv(name_);
  }

 private:
  const char* name_;
  std::string old_;
  bool had_ = false;
};

// Catches the end of the program a call asks for.
template <class F>
int HaltCode(F call) {
  try {
    call();
  } catch (const HaltRequest& halt) {
    return halt.Code;
  }
  return -1;
}
