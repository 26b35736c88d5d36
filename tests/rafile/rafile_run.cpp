/*
 * Runs the rafile program as a child process with its three standard streams tied to files in a
 * temporary directory, then returns its exit code and what it wrote. With files in place of pipes
 * the parent can simply wait, since a full pipe would stall the child.
 */
#include "rafile/rafile_run.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/door_process.h"

TempDir::TempDir() {
  // mkdtemp writes the final name over the X's, so this must be a writable array.
  char tmpl[] = "/tmp/rafile-test-XXXXXX";
  dir_ = mkdtemp(tmpl);
}

TempDir::~TempDir() {
  // With an error code, a failed removal does not throw out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

void TempDir::Write(const std::string& name, const std::string& bytes) const {
  // The stream is a temporary, closed at the end of the statement, so the bytes are in the file
  // before a child opens it.
  std::ofstream(Path(name), std::ios::binary) << bytes;
}

std::string TempDir::Read(const std::string& name) const {
  std::ifstream in(Path(name), std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

bool TempDir::Exists(const std::string& name) const { return std::filesystem::exists(Path(name)); }

RafileRun RunRafile(const std::vector<std::string>& args, const std::string& input) {
  TempDir io;
  io.Write("in", input);
  const std::string program = BuildDir() + "/rafile";
  const pid_t pid = fork();
  if (pid == 0) {
    const int in = open(io.Path("in").c_str(), O_RDONLY);
    const int out = open(io.Path("out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(io.Path("err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    std::vector<char*> argv = {const_cast<char*>(program.c_str())};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    // Reached only when execv fails. _exit runs no destructors, so the child leaves the parent's
    // directory alone.
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  RafileRun run;
  // A child ended by a signal has no exit code and gives -1.
  run.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.Out = io.Read("out");
  run.Err = io.Read("err");
  return run;
}
