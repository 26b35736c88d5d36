/*
 * Reads one process's CPU time and context switches from three files under /proc; the figures are
 * running totals, so a caller subtracts two samples to measure a span.
 */
#include "process_sample.h"

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

ProcessSample SampleProcess(pid_t pid) {
  ProcessSample s;
  std::ifstream sched("/proc/" + std::to_string(pid) + "/schedstat");
  sched >> s.CpuNs;
  // Fields 14 and 15 of stat, after the command in parentheses.
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  // The command may itself hold blanks or parentheses, so counting starts behind the last one: "7
  // (a b) S 1" leaves "S 1", with S as field 3.
  std::istringstream fields(text.substr(text.rfind(')') + 2));
  std::string field;
  for (int i = 3; i <= 15 && fields >> field; ++i)
    if (i >= 14) s.CpuTicks += std::stol(field);
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    std::istringstream in(line);
    std::string key;
    long v = 0;
    in >> key >> v;
    if (key == "voluntary_ctxt_switches:") s.Voluntary = v;
    if (key == "nonvoluntary_ctxt_switches:") s.Involuntary = v;
  }
  return s;
}
