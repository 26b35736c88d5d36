#include "platform/dos/process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/time/clock.h"
#include "platform/dos/dos_files.h"
#include "platform/base/reset_registry.h"

extern char** environ;

namespace doorkit::internal {

std::string ProgramPath;
[[maybe_unused]] const bool ProgramPathResets = RegisterReset([] { ProgramPath.clear(); });

int RunProgram(const std::string& program, const std::vector<std::string>& args, const std::vector<int>& keepOpen) {
  const std::string path = MapDosPath(program);
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  // Descriptors the child keeps lose their close-on-exec flag for the spawn.
  std::vector<std::pair<int, int>> restore;
  for (int fd : keepOpen) {
    int flags = fcntl(fd, F_GETFD);
    if (flags >= 0 && (flags & FD_CLOEXEC)) {
      fcntl(fd, F_SETFD, flags & ~FD_CLOEXEC);
      restore.emplace_back(fd, flags);
    }
  }
  pid_t pid = 0;
  int rc = posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv.data(), environ);
  for (auto [fd, flags] : restore) fcntl(fd, F_SETFD, flags);
  if (rc != 0) return -1;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  NoteBlockingWait();
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ProgramPathFrom(const char* argv0) {
  std::string name = argv0 ? argv0 : "";
  if (name.find('/') == std::string::npos) {
    std::string path = DosGetEnv("PATH");
    size_t start = 0;
    while (start <= path.size()) {
      size_t end = path.find(':', start);
      if (end == std::string::npos) end = path.size();
      std::string dir = path.substr(start, end - start);
      if (dir.empty()) dir.push_back('.');
      std::string candidate = dir + "/" + name;
      if (access(candidate.c_str(), X_OK) == 0) {
        name = candidate;
        break;
      }
      start = end + 1;
    }
  }
  if (!name.empty() && name[0] != '/') name = DosGetCwd() + "/" + name;
  // A launcher may start the door by a bare name and no PATH at all (inetd
  // gives it neither environment nor directory): the kernel still knows
  // the file. Only then, since the path it gives is a symlink's target,
  // not the link a sysop set up in each node.
  if (access(name.c_str(), X_OK) != 0) {
    char exe[4096];
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n > 0) name.assign(exe, static_cast<size_t>(n));
  }
  // Tidy "/./" so the directory reads cleanly in messages.
  std::string tidy;
  for (size_t i = 0; i < name.size(); ++i) {
    if (name.compare(i, 3, "/./") == 0) {
      ++i;
      continue;
    }
    tidy += name[i];
  }
  return tidy;
}

std::string OwnDirectoryOf(const std::string& programPath) {
  const size_t cut = programPath.find_last_of("/\\");
  if (cut == std::string::npos) return "";
  const std::string dir = programPath.substr(0, cut + 1);
  const std::string name = programPath.substr(cut + 1);
  const bool inBin = dir.size() >= 4 && dir.compare(dir.size() - 4, 4, "bin/") == 0 &&
                     (dir.size() == 4 || dir[dir.size() - 5] == '/');
  if (!inBin || name.empty()) return dir;
  // Resolved, so that a /bin that is a link to /usr/bin names /usr/share.
  char shared[PATH_MAX];
  const std::string installed = dir + "../share/" + name;
  struct stat st {};
  if (!realpath(installed.c_str(), shared) || stat(shared, &st) != 0 || !S_ISDIR(st.st_mode)) return dir;
  return std::string(shared) + "/";
}

}  // namespace doorkit::internal
