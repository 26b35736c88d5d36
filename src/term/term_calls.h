#pragma once
// What the output's control codes call in the layers above the terminal,
// without knowing them: run a program or pause as a display file asks,
// show a status page as a restored screen asks. The spine fills the table
// once as the program starts (WireKit); no reset clears it. An empty entry
// does nothing.
#include <cstdint>
#include <string>

namespace doorkit::internal {

struct TermCallbacks {
  void (*RunProgram)(const std::string& commandLine) = nullptr;
  // A display file's pause: the time and the sysop's keys go on meanwhile.
  void (*Delay)(uint16_t ms) = nullptr;
  // Page 1-10 drawn, even when it is already on show.
  void (*RedrawStatusPage)(uint8_t page) = nullptr;
};
extern constinit TermCallbacks TermCalls;

}  // namespace doorkit::internal
