/*
 * Counts system calls by having strace write its summary to a file, then parsing that file. For a
 * fresh run the caller puts StraceWrapper's words before its own command and reads the summary
 * after the run. For a live process CountSyscallsOf starts strace itself, interrupts it after the
 * given time, and reads the file only once strace has ended.
 */
#include "process_strace.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

SyscallCount ReadStraceSummary(const std::string& path) {
  SyscallCount count;
  std::ifstream in(path);
  std::string line;
  std::vector<std::pair<long, std::string>> calls;
  while (std::getline(in, line)) {
    // Rows: % time, seconds, usecs/call, calls, [errors], name.
    std::istringstream row(line);
    std::vector<std::string> words;
    for (std::string w; row >> w;) words.push_back(w);
    // Skips blank lines, the heading and the dashed rules. Five words are the minimum because the
    // errors column may be blank, which is also why the name is taken from the back.
    if (words.size() < 5 || words[0] == "%" || words[0][0] == '-') continue;
    long n = 0;
    try {
      n = std::stol(words[3]);
    } catch (...) {
      continue;
    }
    if (words.back() == "total")
      count.Total = n;
    else
      calls.emplace_back(n, words.back());
  }
  // A file that cannot be opened ends up here too, since its first getline fails and Total stays
  // 0.
  if (count.Total == 0) throw std::runtime_error("strace counted nothing (is it there, and may it trace?)");
  std::sort(calls.begin(), calls.end(), [](auto& a, auto& b) { return a.first > b.first; });
  for (size_t i = 0; i < calls.size() && i < 4; ++i)
    count.Top += (i ? ", " : "") + calls[i].second + " " + std::to_string(calls[i].first);
  return count;
}

std::vector<std::string> StraceWrapper(const std::string& path) { return {"strace", "-c", "-f", "-o", path}; }

SyscallCount CountSyscallsOf(pid_t pid, int seconds) {
  char tmpl[] = "/tmp/door-strace-XXXXXX";
  // mkstemp fills in the X's of tmpl in place, so args must be built after it.
  int fd = mkstemp(tmpl);
  if (fd < 0) throw std::runtime_error("mkstemp");
  close(fd);
  std::string pidText = std::to_string(pid);
  std::vector<std::string> args = {"strace", "-c", "-f", "-o", tmpl, "-p", pidText};
  std::vector<char*> argv;
  // These pointers reach into the strings of args, which must stay unchanged until the spawn.
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t tracer = -1;
  int rc = posix_spawnp(&tracer, "strace", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) throw std::runtime_error("strace could not be started");
  // Attaching takes a moment; the count covers the seconds after it.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  std::this_thread::sleep_for(std::chrono::seconds(seconds));
  // On SIGINT strace detaches and writes its summary; waiting for its exit ensures the file is
  // complete before it is read.
  kill(tracer, SIGINT);
  int status = 0;
  waitpid(tracer, &status, 0);
  // A process that made no call leaves an empty summary: told apart from a
  // strace that could not attach (which ends at once with status 1) by
  // strace ending as interrupted.
  const bool interrupted = (WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) ||
                           (WIFEXITED(status) && (WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == 128 + SIGINT));
  std::ifstream summary(tmpl);
  if (interrupted && summary.peek() == std::ifstream::traits_type::eof()) {
    std::remove(tmpl);
    return SyscallCount{0, "none"};
  }
  SyscallCount count = ReadStraceSummary(tmpl);
  std::remove(tmpl);
  return count;
}
