/*
 * Works out after a refused open what was wrong, by reading the port's setting again and probing
 * the descriptor or device it names. The result is one line of text in a shared string, which
 * stays until the next refusal, a clear or a kit reset.
 */
#include "platform/line/line_error.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/line/line_config.h"
#include "platform/base/reset_registry.h"

namespace doorkit::internal {

namespace {

std::string lastError;
[[maybe_unused]] const bool LineErrorResets = RegisterReset([] { lastError.clear(); });

// An empty result means only that the descriptor is open; the caller then words the problem
// itself.
std::string DescriptorProblem(int fd) {
  if (fcntl(fd, F_GETFD) < 0) return "descriptor " + std::to_string(fd) + " is not one the door has open";
  return "";
}

std::string DeviceProblem(const std::string& path) {
  struct stat st{};
  if (stat(path.c_str(), &st) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return "no such file";
    return std::strerror(errno);
  }
  if (S_ISDIR(st.st_mode)) return "a directory, not a terminal device";
  // Without O_NONBLOCK the open could wait for a serial line's carrier, and without O_NOCTTY a
  // terminal could become the door's controlling one.
  const int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (errno == EACCES || errno == EPERM) return "no permission to open it for reading and writing";
    return std::strerror(errno);
  }
  close(fd);
  return "it opens but cannot be set up as a line";
}

}  // namespace

std::string LastLineError() { return lastError; }

void ClearLineError() { lastError.clear(); }

void NoteLineRefused(uint16_t fossilPort) {
  const std::string name = LineVariableName(fossilPort);
  const char* value = std::getenv(name.c_str());
  const std::string named = value ? name + "=" + value : name + " is not set, so " + "/dev/ttyS" + std::to_string(fossilPort);
  const std::optional<LineConfig> config = LineConfigForPort(fossilPort);
  std::string problem;
  if (!config) {
    problem = value && *value ? "names no line (a device path, or fd:<number>)" : "is empty";
  } else if (config->Type == LineConfig::Kind::Descriptor) {
    problem = DescriptorProblem(config->Fd);
    // A negative OutFd means no separate output descriptor; the input's problem, if any, is the
    // one reported.
    if (problem.empty() && config->OutFd >= 0) problem = DescriptorProblem(config->OutFd);
    if (problem.empty()) problem = "the descriptor cannot be set up as a line";
  } else {
    problem = DeviceProblem(config->Path);
  }
  lastError = named + ": " + problem;
}

}  // namespace doorkit::internal
